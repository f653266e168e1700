#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// The framework's message manager must exist before any plug-in is loaded, as in a DAW.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
