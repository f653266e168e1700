// The panel tables: knob-to-parameter map, the lower row mirroring the upper one, hit-area bounds.
#include "editor/Layout.h"

#include <gtest/gtest.h>

namespace L = vrxt590::layout;

TEST(Layout, KnobIdMapsEveryRowToItsParameter)
{
    const char* const expected[L::numKnobs] = {"inA",    "inB",     "regenA", "regenB",  "speed1",
                                               "depth1", "output1", "inC",    "inD",     "regenC",
                                               "regenD", "speed2",  "depth2", "output2", "routing"};
    for (int i = 0; i < L::numKnobs; ++i)
        EXPECT_EQ(L::knobId(i), juce::String(expected[i])) << "knob " << i;
    // The map hands out the shared constants, not copies.
    EXPECT_EQ(&L::knobId(14), &ids::routing);
    EXPECT_EQ(&L::knobId(8), &ids::in[3]);
}

// Every per-unit row of unit 1 is the matching row of unit 0 moved down by 346.
TEST(Layout, LowerRowRepeatsUpperRowOffsetByUnitSpacing)
{
    for (int k = 0; k < 7; ++k)
    {
        EXPECT_FLOAT_EQ(L::knobs[size_t(k + 7)].x, L::knobs[size_t(k)].x) << "knob " << k;
        EXPECT_FLOAT_EQ(L::knobs[size_t(k + 7)].y, L::knobs[size_t(k)].y + L::unitSpacing) << "knob " << k;
    }
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_FLOAT_EQ(L::switches[size_t(k + 5)].x, L::switches[size_t(k)].x) << "switch " << k;
        EXPECT_FLOAT_EQ(L::switches[size_t(k + 5)].y, L::switches[size_t(k)].y + L::unitSpacing)
            << "switch " << k;
    }
    for (int i = 0; i < L::ledsPerUnit; ++i)
    {
        const auto& a = L::leds[size_t(i)];
        const auto& b = L::leds[size_t(i + L::ledsPerUnit)];
        EXPECT_FLOAT_EQ(b.x, a.x) << "led " << i;
        EXPECT_NEAR(b.y, a.y + L::unitSpacing, 1e-3) << "led " << i;
        EXPECT_FLOAT_EQ(b.r, a.r) << "led " << i;
    }
    for (int i = 0; i < L::keysPerPad; ++i)
    {
        const auto& a = L::keys[size_t(i)];
        const auto& b = L::keys[size_t(i + L::keysPerPad)];
        EXPECT_EQ(b.x, a.x) << "key " << i;
        EXPECT_EQ(b.w, a.w) << "key " << i;
        EXPECT_EQ(b.h, a.h) << "key " << i;
        EXPECT_EQ(b.y, a.y + L::unitSpacing) << "key " << i;
    }
    for (const auto* table : {&L::display, &L::displayOpening})
    {
        const auto& a = (*table)[0];
        const auto& b = (*table)[1];
        EXPECT_EQ(b.x, a.x);
        EXPECT_EQ(b.w, a.w);
        EXPECT_EQ(b.h, a.h);
        EXPECT_EQ(b.y, a.y + L::unitSpacing);
    }
    EXPECT_EQ(L::unitOffset[1], L::unitOffset[0] + L::unitSpacing);
    EXPECT_EQ(L::unitOffset[0] + L::digitTop, 145.0f);
    EXPECT_EQ(L::unitOffset[1] + L::digitBottom, 550.0f);

    // Nudge buttons: the same, except that unit 1's up button sits half a unit further right.
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(L::nudge[size_t(i + 2)].y, L::nudge[size_t(i)].y + L::unitSpacing);
        EXPECT_EQ(L::nudge[size_t(i + 2)].w, L::nudge[size_t(i)].w);
        EXPECT_EQ(L::nudge[size_t(i + 2)].h, L::nudge[size_t(i)].h);
    }
    EXPECT_EQ(L::nudge[2].x, L::nudge[0].x);
    EXPECT_EQ(L::nudge[1].x, 1426.0f);
    EXPECT_EQ(L::nudge[3].x, 1426.5f);
}

TEST(Layout, KeysFollowKeypadOrder)
{
    EXPECT_STREQ(L::keyOrder, "123A456B789C*0#D");
    // Four keys per row, left to right: each key lies right of the previous one in its row and below
    // the key four places before it.
    for (int i = 0; i < L::numKeys; ++i)
    {
        const auto& k = L::keys[size_t(i)];
        if (i % 4 != 0)
        {
            EXPECT_GT(k.x, L::keys[size_t(i - 1)].x + L::keys[size_t(i - 1)].w) << "key " << i;
        }
        if (i % 16 >= 4)
        {
            EXPECT_GT(k.y, L::keys[size_t(i - 4)].y + L::keys[size_t(i - 4)].h) << "key " << i;
        }
    }
}

TEST(Layout, HitAreasIncludeLowerAndExcludeUpperBounds)
{
    const auto& down = L::programDownHit; // x 842 to 882, y 31.5 to 71.5
    EXPECT_TRUE(down.contains(842.0f, 31.5f));
    EXPECT_TRUE(down.contains(881.99f, 71.49f));
    EXPECT_FALSE(down.contains(882.0f, 50.0f));
    EXPECT_FALSE(down.contains(860.0f, 71.5f));
    EXPECT_FALSE(down.contains(841.99f, 50.0f));
    EXPECT_FLOAT_EQ(L::programUpHit.x + L::programUpHit.w, 1254.0f);
    EXPECT_FLOAT_EQ(L::programNameHit.x + L::programNameHit.w, 1188.0f);
    EXPECT_FLOAT_EQ(L::programNameHit.y + L::programNameHit.h, 68.5f);

    // A key is hit up to 8 units outside its rectangle.
    const auto grown = L::keys[0].expanded(L::keyHitMargin);
    EXPECT_TRUE(grown.contains(1601.0f, 151.0f));
    EXPECT_FALSE(grown.contains(1600.99f, 151.0f));
    EXPECT_FALSE(grown.contains(1652.0f, 180.0f)); // 1609 + 35 + 8 is excluded
}
