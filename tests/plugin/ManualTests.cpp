// The player's manual (docs/manual.md) plays its walkthroughs here: every table marked as a
// walkthrough is a list of steps (what the player does, what the display then shows, what has
// then happened), and each step is played on a fresh processor the way the panel plays it. A
// manual that no longer says what the plug-in does fails here; so does a step the reader below
// cannot read, so every sentence in those tables is one the test checks.
#include "ProcessorFixture.h"
#include "tests/common/ProcessorInternals.h"
#include "editor/DisplayText.h"
#include "tools/generators/manual/ParameterTable.h"

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kStepSamples = 768; // 16 ms: one block of audio and one panel tick per step
constexpr double kStepMs = 1000.0 * kStepSamples / kRate;
constexpr int kInitProgram = 0;    // the walkthroughs' starting point: every delay 0 ms, pitch 1
constexpr float kNoteLevel = 0.5f; // "Play a note": well above the transient trigger's threshold

struct Step
{
    int line = 0;
    std::string action, display, result;
};

struct Walkthrough
{
    std::string name;
    int pair = 0; // 0: the A/B keypad, 1: the C/D keypad
    std::vector<Step> steps;
};

std::string trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> split(const std::string& s, const std::string& by)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;)
    {
        const auto at = s.find(by, from);
        parts.push_back(trim(s.substr(from, at == std::string::npos ? std::string::npos : at - from)));
        if (at == std::string::npos)
            return parts;
        from = at + by.size();
    }
}

// The text inside one pair of backticks, or the cell as it is.
std::string unquote(const std::string& cell)
{
    if (cell.size() >= 2 && cell.front() == '`' && cell.back() == '`')
        return cell.substr(1, cell.size() - 2);
    return cell;
}

// A walkthrough is the table that follows a line "<!-- walkthrough: NAME -->" (", C/D keypad"
// after the name plays it on the lower keypad). Its first two rows are the header and the rule.
std::vector<Walkthrough> readWalkthroughs(const std::string& path)
{
    std::ifstream in(path);
    std::vector<Walkthrough> found;
    const std::regex marker(R"(^<!-- walkthrough: ([a-z0-9-]+)(, C/D keypad)? -->$)");
    std::string line;
    int lineNumber = 0;
    Walkthrough* open = nullptr;
    int rowsSeen = 0;
    while (std::getline(in, line))
    {
        ++lineNumber;
        std::smatch m;
        if (std::regex_match(line, m, marker))
        {
            found.push_back({m[1], m[2].matched ? 1 : 0, {}});
            open = &found.back();
            rowsSeen = 0;
            continue;
        }
        if (open == nullptr)
            continue;
        if (line.rfind("|", 0) != 0)
        {
            if (rowsSeen > 0)
                open = nullptr; // the table has ended
            continue;
        }
        if (rowsSeen++ < 2)
            continue;
        auto cells = split(line.substr(1, line.rfind('|') - 1), "|");
        cells.resize(3);
        open->steps.push_back({lineNumber, cells[0], unquote(cells[1]), cells[2]});
    }
    return found;
}

// The four digits as they light, a '.' after a digit whose point is lit, blanks at the ends left
// out: what the reader sees on the panel.
std::string shownDigits(const DisplayView& view)
{
    std::string s;
    for (int p = 0; p < 4; ++p)
    {
        s += view.digit[p];
        if (view.dot[p])
            s += '.';
    }
    return trim(s);
}

class ManualPlayer
{
public:
    ManualPlayer(VRXT590AudioProcessor& p, int pairIn) : processor(p), pair(pairIn)
    {
        processor.prepareToPlay(kRate, kStepSamples);
        audio.setSize(2, kStepSamples);
    }

    void play(const Step& step)
    {
        SCOPED_TRACE("docs/manual.md:" + std::to_string(step.line) + ": " + step.action);
        const auto before = values();
        ASSERT_TRUE(act(step.action)) << "the test cannot read the action \"" << step.action << "\"";
        advance(); // the audio thread takes the commands, the panel's timer shows the result

        DisplayView view;
        fillDigits(view, displayText(keypad()));
        fillIndicators(view, keypad());
        EXPECT_EQ(shownDigits(view), step.display) << "the display";

        if (step.result.empty())
            return;
        for (auto clause : split(step.result, "; "))
        {
            if (!clause.empty() && clause.back() == '.')
                clause.pop_back();
            EXPECT_TRUE(check(clause, view, before)) << "does not hold: \"" << clause << "\"";
        }
    }

private:
    vrxs70::Keypad& keypad() { return ProcessorInternals::keypad(processor, pair); }

    void advance(bool note = false)
    {
        audio.clear();
        if (note)
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < kStepSamples; i += 24) // a 1 kHz square burst
                    for (int j = 0; j < 12; ++j)
                        audio.setSample(ch, i + j, kNoteLevel);
        juce::MidiBuffer midi;
        processor.processBlock(audio, midi);
        processor.tickKeypads(kStepMs);
    }

    void advanceFor(double seconds)
    {
        for (double t = 0.0; t < 1000.0 * seconds - 1.0e-9; t += kStepMs)
            advance();
    }

    bool act(const std::string& action)
    {
        static const std::regex keys(R"(^(`[0-9A-D*#]`\s*)+$)");
        static const std::regex lockSwitch(R"(^Switch ([ABCD]) to (lock in|norm)$)");
        static const std::regex wait(R"(^Wait ([0-9.]+) s$)");
        static const std::regex press(R"(^Press (▲|▼)$)");
        static const std::regex hold(R"(^Hold (▲|▼) for ([0-9.]+) s$)");
        std::smatch m;
        if (std::regex_match(action, keys))
        {
            for (size_t i = 0; i + 2 < action.size(); ++i)
                if (action[i] == '`' && action[i + 2] == '`')
                {
                    keypad().press(action[i + 1]);
                    i += 2; // past the closing backtick
                }
            return true;
        }
        if (std::regex_match(action, m, lockSwitch))
        {
            processor.setParam(ids::lock[m.str(1)[0] - 'A'], m.str(2) == "lock in" ? 1.0f : 0.0f);
            return true;
        }
        if (std::regex_match(action, m, wait))
        {
            advanceFor(std::stod(m.str(1)));
            return true;
        }
        if (std::regex_match(action, m, press))
        {
            keypad().beginNudge(m.str(1) == "▲" ? 1 : -1);
            keypad().endNudge();
            return true;
        }
        if (std::regex_match(action, m, hold))
        {
            keypad().beginNudge(m.str(1) == "▲" ? 1 : -1);
            advanceFor(std::stod(m.str(2)));
            keypad().endNudge();
            return true;
        }
        if (action == "Flip reset keypads")
        {
            processor.resetKeypads();
            return true;
        }
        if (action == "Play a note")
        {
            advance(true);
            return true;
        }
        return false;
    }

    // Delays, pitches and memories of both keypads: what "nothing changes" compares.
    std::vector<double> values()
    {
        std::vector<double> v;
        for (int c = 0; c < 4; ++c)
        {
            v.push_back(processor.getParam(ids::delay[c]));
            v.push_back(processor.getParam(ids::pitch[c]));
        }
        for (const int u : {0, 1})
            for (const auto& store : processor.getKeypad(u).stores)
                v.insert(v.end(), {store.delay[0], store.delay[1], store.pitch[0], store.pitch[1]});
        return v;
    }

    bool check(const std::string& clause, const DisplayView& view, const std::vector<double>& before)
    {
        static const std::regex delay(R"(^([ABCD])'s delay is ([0-9.]+) (ms|s)$)");
        static const std::regex pitch(R"(^([ABCD])'s pitch is ([0-9.]+)$)");
        static const std::regex loopPoint(R"(^([ABCD])'s loop (start|end) is ([0-9.]+) s$)");
        static const std::regex lockState(R"(^([ABCD]) (is a delay again|is silent|plays once|loops)$)");
        static const std::regex selected(R"(^channel ([ABCD]) is selected$)");
        static const std::regex memory(R"(^memory ([1-9]) is selected$)");
        // The lamps under and beside the display, by their legends.
        static const std::regex lamp(R"(^the (A|B|C|D|pitch|up|down) lamp is (lit|dark)$)");
        std::smatch m;
        auto channelOf = [&m] { return m.str(1)[0] - 'A'; };

        if (std::regex_match(clause, m, delay))
        {
            const double ms = std::stod(m.str(2)) * (m.str(3) == "s" ? 1000.0 : 1.0);
            return std::abs(processor.getParam(ids::delay[channelOf()]) - ms) < 1.0e-3;
        }
        if (std::regex_match(clause, m, pitch))
            return std::abs(processor.getParam(ids::pitch[channelOf()]) - std::stod(m.str(2))) < 1.0e-4;
        if (std::regex_match(clause, m, loopPoint))
        {
            const int c = channelOf();
            const auto& unit = ProcessorInternals::engine(processor).getUnit(c / 2);
            const auto samples = m.str(2) == "start" ? unit.getLoopStart(c % 2) : unit.getLoopEnd(c % 2);
            return samples == std::llround(std::stod(m.str(3)) * vrxt590::kInternalRate);
        }
        if (std::regex_match(clause, m, lockState))
        {
            static const std::map<std::string, int> modes{
                {"is a delay again", 0}, {"is silent", 1}, {"plays once", 2}, {"loops", 3}};
            return ProcessorInternals::engine(processor).getLockMode(channelOf()) == modes.at(m.str(2));
        }
        if (std::regex_match(clause, m, selected))
            return channelOf() / 2 == pair && keypad().channel == channelOf() % 2;
        if (std::regex_match(clause, m, memory))
            return keypad().storeIndex == std::stoi(m.str(1));
        if (std::regex_match(clause, m, lamp))
        {
            const std::string legend = m.str(1);
            bool lit = false;
            if (legend == "pitch")
                lit = view.lampC;
            else if (legend == "up")
                lit = view.up;
            else if (legend == "down")
                lit = view.down;
            else if ((legend[0] - 'A') / 2 != pair)
                return false; // that lamp belongs to the other display
            else
                lit = (legend[0] - 'A') % 2 == 0 ? view.lampA : view.lampB;
            return lit == (m.str(2) == "lit");
        }
        if (clause == "nothing changes")
            return values() == before;
        if (clause == "all memories are cleared")
        {
            for (const auto& store : keypad().stores)
                if (store.delay[0] != 0.0 || store.delay[1] != 0.0 || store.pitch[0] != 1.0 ||
                    store.pitch[1] != 1.0)
                    return false;
            return true;
        }
        ADD_FAILURE() << "the test cannot read \"" << clause << "\"";
        return false;
    }

    VRXT590AudioProcessor& processor;
    const int pair;
    juce::AudioBuffer<float> audio;
};

const std::string kManualPath = std::string(VRX_SOURCE_DIR) + "/docs/manual.md";
} // namespace

class ManualTest : public ProcessorTest
{
};

TEST_F(ManualTest, WalkthroughsPlayAsWritten)
{
    const auto walkthroughs = readWalkthroughs(kManualPath);
    ASSERT_FALSE(walkthroughs.empty()) << "docs/manual.md has no walkthroughs";
    for (const auto& w : walkthroughs)
    {
        SCOPED_TRACE("walkthrough " + w.name);
        ASSERT_FALSE(w.steps.empty()) << "no table follows the walkthrough's marker";
        // Every walkthrough starts from a fresh instance with program 000 INIT chosen.
        processor = std::make_unique<VRXT590AudioProcessor>();
        processor->setCurrentProgram(kInitProgram);
        ManualPlayer player(*processor, w.pair);
        for (const auto& step : w.steps)
        {
            player.play(step);
            if (HasFatalFailure())
                return;
        }
    }
}

TEST_F(ManualTest, ParameterTableIsWhatItsGeneratorWrites)
{
    std::ifstream in(kManualPath);
    std::ostringstream manual;
    manual << in.rdbuf();
    const auto table = manualdocs::parameterTableIn(manual.str());
    ASSERT_TRUE(table.has_value()) << "docs/manual.md has lost its parameter markers";
    EXPECT_EQ(*table, manualdocs::parameterTable(*processor))
        << "the manual's parameter table is out of date: cmake --build build-tests --target manual-docs";
}
