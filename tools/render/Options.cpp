/*
 * Turns the argument list into a RenderOptions in one pass from left to right, stopping with a
 * message at the first mistake. Option values are checked for form as they are met. Arguments that
 * are not options are collected and, after the loop, must be exactly the input and the output
 * unless help or a listing was asked for.
 */
#include "Options.h"
#include "Numbers.h"

namespace
{
// The --tail error message spells out this limit as 3600; change both together.
constexpr double kMaxTailSeconds = 3600.0;
} // namespace

const char* usageText()
{
    // The -90 dBFS and one second given for auto repeat kQuietLevel and kQuietSeconds in Main.cpp,
    // so they must change together.
    return "usage: vrx-render [options] IN OUT\n"
           "\n"
           "Renders the audio file IN through the VRX T590 plug-in into OUT (WAV, AIFF or FLAC,\n"
           "chosen by OUT's extension). OUT has IN's sample rate and channel count (mono or stereo).\n"
           "\n"
           "options:\n"
           "  -p, --program N|NAME     start from factory program N (0 to 200, as the panel\n"
           "                           numbers them) or NAME (any case)\n"
           "  -s, --set PARAM=VALUE    set a parameter by host name (\"Ch.A Delay\") or ID (delayA)\n"
           "                           to VALUE in its own units (ms, ratio, 0-10, on/off, par...);\n"
           "                           repeat for more parameters; applied after --program\n"
           "  -t, --tail SECONDS|auto  render SECONDS past the end of IN (default 0); auto renders\n"
           "                           until the output stays below -90 dBFS for one second, at\n"
           "                           most the plug-in's tail length\n"
           "  -b, --bits 16|24|32      output depth (32 = float, WAV only); default: IN's depth\n"
           "  -f, --force              replace OUT if it exists\n"
           "      --plugin PATH        the VST3 bundle to use (default: ~/.vst3, then the system's\n"
           "                           VST3 folders)\n"
           "      --list-parameters    print the parameters with their ranges and exit\n"
           "      --list-programs      print the factory programs and exit\n"
           "  -h, --help               show this help\n"
           "\n"
           "A progress bar is shown when stderr is a terminal. Errors print one line and exit\n"
           "non-zero; OUT is written to a temporary file beside it and renamed only on success.\n";
}

juce::String parseOptions(const juce::StringArray& args, RenderOptions& options)
{
    juce::StringArray positional;
    for (int i = 0; i < args.size(); ++i)
    {
        juce::String arg = args[i];
        juce::String attached;
        bool hasAttached = false;
        // Splits at the first '=' only, so "--set=delayA=250" becomes "--set" with the value
        // "delayA=250". Short options are not split: "-b=24" ends up as an unknown option.
        if (arg.startsWith("--") && arg.containsChar('='))
        {
            attached = arg.fromFirstOccurrenceOf("=", false, false);
            arg = arg.upToFirstOccurrenceOf("=", false, false);
            hasAttached = true;
        }

        // Fetches the option's value, attached ("--bits=24") or as the next argument.
        auto value = [&](juce::String& out) -> bool
        {
            if (hasAttached)
            {
                out = attached;
                return true;
            }
            if (i + 1 >= args.size())
                return false;
            // Moves the loop's own index on, so the value is not parsed again as an argument. It
            // is taken even when it starts with a dash: "--tail -5" reaches the range check and is
            // refused there.
            out = args[++i];
            return true;
        };
        auto missing = [&] { return "option " + arg + " needs a value"; };

        if (arg == "-h" || arg == "--help")
            options.help = true;
        else if (arg == "-f" || arg == "--force")
            options.force = true;
        else if (arg == "--list-parameters")
            options.listParameters = true;
        else if (arg == "--list-programs")
            options.listPrograms = true;
        else if (arg == "-p" || arg == "--program")
        {
            // A blank name is an error, because an empty `program` means that the start-up program
            // is kept.
            if (!value(options.program) || options.program.trim().isEmpty())
                return missing();
            options.program = options.program.trim();
        }
        else if (arg == "--plugin")
        {
            if (!value(options.plugin) || options.plugin.isEmpty())
                return missing();
        }
        else if (arg == "-s" || arg == "--set")
        {
            juce::String setting;
            if (!value(setting))
                return missing();
            if (!setting.containsChar('='))
                return "--set needs PARAM=VALUE, got \"" + setting + "\"";
            // The name ends at the first '=', and any later one belongs to the value. Both sides
            // are trimmed, so "Ch.A Delay = 250" gives "Ch.A Delay" and "250".
            const auto name = setting.upToFirstOccurrenceOf("=", false, false).trim();
            const auto text = setting.fromFirstOccurrenceOf("=", false, false).trim();
            if (name.isEmpty() || text.isEmpty())
                return "--set needs PARAM=VALUE, got \"" + setting + "\"";
            // Settings add up in command-line order, while a repeated --program, --bits or --tail
            // replaces the earlier one.
            options.settings.push_back({name, text});
        }
        else if (arg == "-t" || arg == "--tail")
        {
            juce::String tail;
            if (!value(tail))
                return missing();
            tail = tail.trim().toLowerCase();
            double seconds = 0.0;
            if (tail == "auto")
                options.tailAuto = true;
            else if (parseDecimal(tail, seconds) && seconds >= 0.0 && seconds <= kMaxTailSeconds)
            {
                // Clears an earlier auto: after "--tail auto --tail 2" the tail is a fixed 2
                // seconds.
                options.tailAuto = false;
                options.tailSeconds = seconds;
            }
            else
                return "--tail needs a number of seconds (0 to 3600) or auto, got \"" + tail + "\"";
        }
        else if (arg == "-b" || arg == "--bits")
        {
            juce::String bits;
            if (!value(bits))
                return missing();
            // Compared as text, since getIntValue() alone would read "24x" as 24.
            if (bits != "16" && bits != "24" && bits != "32")
                return "--bits must be 16, 24 or 32, got \"" + bits + "\"";
            options.bits = bits.getIntValue();
        }
        else if (arg.startsWith("-") && arg.length() > 1)
            return "unknown option " + arg + " (see --help)";
        else
            positional.add(args[i]);
    }

    // Leaves before the file count is checked, so "--help" or a listing works without IN and OUT.
    // A bad option anywhere on the line has already returned its error by now.
    if (options.help || options.listParameters || options.listPrograms)
        return {};
    if (positional.size() != 2)
        return positional.size() < 2 ? "need an input and an output file (see --help)"
                                     : "too many arguments: " + positional.joinIntoString(" ");
    options.input = positional[0];
    options.output = positional[1];
    return {};
}
