#include "PluginSession.h"
#include "Numbers.h"
#include "tools/hosting/Vst3Bundle.h"

#include <cmath>

namespace
{
using vrxhost::isHostOwnParameter;

// The plug-in's identity as its VST3 factory gives it (the build passes its product and company
// names), so that --plugin cannot run some other plug-in under our name.
const char* const kPluginName = VRX_PLUGIN_NAME;
const char* const kPluginVendor = VRX_PLUGIN_VENDOR;
const juce::String kBundleName = juce::String(kPluginName) + ".vst3";
// Parameters with at most this many steps take a numeric index as well as their value words.
constexpr int kMaxChoices = 16;
// Decimal places a number given with --set is handed to the plug-in with: more than any
// parameter's resolution.
constexpr int kSettingDecimals = 9;

// The VST3 wrapper publishes each parameter under a hash of its string ID (top bit cleared).
juce::String vst3IdFor(const juce::String& parameterId)
{
    // The cast comes before the mask, so a negative hash still gives a non-negative decimal: -1
    // would become 2147483647.
    return juce::String((juce::uint32) parameterId.hashCode() & 0x7fffffffu);
}

// The value a switch or choice shows at step `index`.
juce::String stepText(const juce::AudioProcessorParameter& p, int index)
{
    return p.getText((float) index / (float) (p.getNumSteps() - 1), 100).trim();
}

bool isChoice(const juce::AudioProcessorParameter& p)
{
    return p.getNumSteps() >= 2 && p.getNumSteps() <= kMaxChoices;
}
} // namespace

juce::File findDefaultBundle()
{
    // Searched in this order, so a copy in the user's home folder wins over a system-wide one.
    const juce::File candidates[] = {juce::File::getSpecialLocation(juce::File::userHomeDirectory)
                                         .getChildFile(".vst3")
                                         .getChildFile(kBundleName),
                                     juce::File("/usr/local/lib/vst3").getChildFile(kBundleName),
                                     juce::File("/usr/lib/vst3").getChildFile(kBundleName)};
    for (const auto& f : candidates)
        if (f.isDirectory())
            return f;
    return {};
}

juce::String PluginSession::load(const juce::String& path, double sampleRate, int channels)
{
    rate = sampleRate;
    const auto bundle =
        path.isNotEmpty() ? juce::File::getCurrentWorkingDirectory().getChildFile(path) : findDefaultBundle();
    if (bundle == juce::File())
        return "cannot find " + kBundleName + " in ~/.vst3 or the system's VST3 folders; use --plugin";
    if (!bundle.exists())
        return "cannot find the plug-in " + bundle.getFullPathName();

    auto loaded = vrxhost::loadVst3Bundle(bundle, sampleRate, kBlockSize);
    const auto& found = loaded.description;
    if (loaded.pluginsFound > 0 && (found.name != kPluginName || found.manufacturerName != kPluginVendor))
        return bundle.getFullPathName() + " holds \"" + found.name + "\" by \"" + found.manufacturerName +
               "\", not " + kPluginName;
    if (loaded.plugin == nullptr)
        return loaded.error;
    instance = std::move(loaded.plugin);

    // Mono files use the module's mono layout, so the output keeps the input's channel count.
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(set);
    layout.outputBuses.add(set);
    if (!instance->setBusesLayout(layout))
        return "the plug-in refuses the " + set.getDescription() + " layout";
    instance->prepareToPlay(rate, kBlockSize);
    return {};
}

// Tries the exact name, then the name in any case, then the ID. The exact pass comes first so that
// names differing only in case can still be told apart. An ID is hashed and therefore must match
// in case.
juce::AudioProcessorParameter* PluginSession::findParameter(const juce::String& key) const
{
    const auto params = instance->getParameters();
    for (auto* p : params)
        if (!isHostOwnParameter(*p) && p->getName(100) == key)
            return p;
    for (auto* p : params)
        if (!isHostOwnParameter(*p) && p->getName(100).equalsIgnoreCase(key))
            return p;
    const auto id = vst3IdFor(key);
    for (auto* p : params)
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(p))
            if (!isHostOwnParameter(*p) && hosted->getParameterID() == id)
                return p;
    return nullptr;
}

juce::String PluginSession::applyProgram(const juce::String& program)
{
    const int count = instance->getNumPrograms();
    int index = -1;
    // Text made only of digits is always taken as a number, never as a name. The caller makes sure
    // it is not empty, since an empty string would pass this test too.
    if (program.containsOnly("0123456789"))
    {
        const int number = program.getIntValue();
        // The length test rejects numbers too long to convert reliably. With 201 programs, "200"
        // is the last one accepted and "007" selects program 7.
        if (program.length() > 6 || number >= count)
            return "no program " + program + " (programs are numbered 0 to " + juce::String(count - 1) + ")";
        index = number;
    }
    else
    {
        // The search stops at the first match, so of two programs with the same name the lower
        // number is used.
        for (int i = 0; i < count && index < 0; ++i)
            if (instance->getProgramName(i).trim().equalsIgnoreCase(program))
                index = i;
        if (index < 0)
            return "no program named \"" + program + "\" (see --list-programs)";
    }
    instance->setCurrentProgram(index);
    return {};
}

juce::String PluginSession::applySetting(const RenderOptions::Setting& s)
{
    auto* param = findParameter(s.parameter);
    if (param == nullptr)
        return "unknown parameter \"" + s.parameter + "\" (see --list-parameters)";

    const auto name = param->getName(100);
    const auto lowText = param->getText(0.0f, 100).trim(), highText = param->getText(1.0f, 100).trim();
    double wanted = 0.0, low = 0.0, high = 0.0;
    const bool numeric = parseDecimal(s.value, wanted);
    if (numeric && parseDecimal(lowText, low) && parseDecimal(highText, high))
    {
        // The text conversion clamps, so compare against the ends of the range instead.
        const double slack = 1.0e-6 * std::max(1.0, std::abs(high - low));
        if (wanted < std::min(low, high) - slack || wanted > std::max(low, high) + slack)
            return "value " + s.value + " is out of range for \"" + name + "\" (" + lowText + " to " +
                   highText + ")";
        // The plug-in converts the number it is handed, written out in full, not the text as typed.
        param->setValueNotifyingHost(param->getValueForText(juce::String(wanted, kSettingDecimals)));
        return {};
    }
    if (!isChoice(*param))
        return "value \"" + s.value + "\" is not a number for \"" + name + "\"";

    // A switch or choice: one of its value words (any case), or its index (switches 0 or 1,
    // routing 0 to 3).
    const int steps = param->getNumSteps();
    int index = -1;
    if (numeric)
    {
        if (wanted >= 0.0 && wanted <= steps - 1 && wanted == std::floor(wanted))
            index = (int) wanted;
    }
    else
    {
        for (int i = 0; i < steps && index < 0; ++i)
            if (stepText(*param, i).equalsIgnoreCase(s.value))
                index = i;
    }
    const auto values = " (" + lowText + " ... " + highText + " or 0 to " + juce::String(steps - 1) + ")";
    if (index < 0)
        return numeric ? "value " + s.value + " is not one of \"" + name + "\"'s values" + values
                       : "value \"" + s.value + "\" is not valid for \"" + name + "\"" + values;
    param->setValueNotifyingHost((float) index / (float) (steps - 1));
    return {};
}

juce::String PluginSession::configure(const RenderOptions& options)
{
    // The program goes first, because selecting it afterwards could overwrite the individual
    // settings. The first error stops the work, and changes made before it stay in place.
    if (options.program.isNotEmpty())
        if (auto error = applyProgram(options.program); error.isNotEmpty())
            return error;
    for (const auto& s : options.settings)
        if (auto error = applySetting(s); error.isNotEmpty())
            return error;
    // Parameter values reach the plug-in at once through its controller; a fresh preparation
    // then starts the render from clean memories at the final settings.
    instance->prepareToPlay(rate, kBlockSize);
    return {};
}

void PluginSession::process(juce::AudioBuffer<float>& block)
{
    // Works in place, and nothing here adds events to `midi`. Blocks should not exceed kBlockSize,
    // the size the instance was prepared for.
    instance->processBlock(block, midi);
}

juce::String PluginSession::listParameters()
{
    juce::String out;
    for (auto* p : instance->getParameters())
    {
        if (isHostOwnParameter(*p))
            continue;
        auto label = p->getLabel();
        // The range and default are shown as the plug-in's own texts for those values, the form
        // that --set compares against.
        out << p->getName(100).paddedRight(' ', 26) << p->getText(0.0f, 100) << " to "
            << p->getText(1.0f, 100) << (label.isNotEmpty() ? " " + label : juce::String()) << ", default "
            << p->getText(p->getDefaultValue(), 100) << "\n";
    }
    return out;
}

juce::String PluginSession::listPrograms()
{
    juce::String out;
    // The padded number can be passed to --program as printed.
    for (int i = 0; i < instance->getNumPrograms(); ++i)
        out << juce::String(i).paddedLeft('0', 3) << "  " << instance->getProgramName(i) << "\n";
    return out;
}
