/*
 * Walks the statistics through three frames to show that two records take turns, one being filled
 * while the other keeps the last frame's counts. The current pointer is valid only between begin
 * and end.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderStats.h"

TEST(RenderStatsTest, RecordsAlternateAndTheNewFrameStartsAtZero) {
    BeginRenderStatsFrame();
    RenderStats* first = CurrentRenderStats;
    ASSERT_NE(first, nullptr);
    first->draws = 7;
    first->textureChanges[15] = 3;
    first->pointLights = 2;
    first->spotOverflow = 1;
    EndRenderStatsFrame();
    EXPECT_EQ(CurrentRenderStats, nullptr) << "no counting outside a frame";

    BeginRenderStatsFrame();
    RenderStats* second = CurrentRenderStats;
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "the previous frame's record must stay readable";
    EXPECT_EQ(second->draws, 0);
    EXPECT_EQ(second->textureChanges[15], 0);
    EXPECT_EQ(second->pointLights, 0);
    EXPECT_EQ(second->spotOverflow, 0);
    const RenderStats& previous = GetPreviousRenderStats();
    EXPECT_EQ(&previous, first);
    EXPECT_EQ(previous.draws, 7);
    EXPECT_EQ(previous.textureChanges[15], 3);
    EXPECT_EQ(previous.spotOverflow, 1);

    second->scenes = 4;
    EndRenderStatsFrame();
    BeginRenderStatsFrame();
    // The third begin clears the record behind both first and previous, so its 7 draws now read 0;
    // a frame's counts last only through the next frame.
    EXPECT_EQ(CurrentRenderStats, first) << "the first record is reused, zeroed";
    EXPECT_EQ(first->draws, 0);
    EXPECT_EQ(GetPreviousRenderStats().scenes, 4);
    EndRenderStatsFrame();
}
