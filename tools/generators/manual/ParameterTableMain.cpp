// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the host-parameter table into the player's manual (docs/manual.md), between its markers.
#include "processor/PluginProcessor.h"
#include "tools/generators/manual/ParameterTable.h"

#include <fstream>
#include <iostream>
#include <sstream>

// Reads the whole manual into memory, replaces its parameter table with one built from a newly
// constructed processor, and writes the result back to the same path. It returns 2 for wrong usage
// and 1 when reading, finding the markers or writing fails.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: vrx_manual_table <manual.md>\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    std::ostringstream manual;
    {
        std::ifstream in(argv[1]);
        manual << in.rdbuf();
        if (!in)
        {
            std::cerr << "cannot read " << argv[1] << "\n";
            return 1;
        }
    }
    VRXT590AudioProcessor processor;
    const auto updated = manualdocs::withParameterTable(manual.str(), manualdocs::parameterTable(processor));
    if (!updated)
    {
        std::cerr << argv[1] << " has no parameter markers\n";
        return 1;
    }
    // Opening the stream empties the file, so this comes only after the new text is complete.
    std::ofstream out(argv[1]);
    out << *updated;
    if (!out)
    {
        std::cerr << "cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
