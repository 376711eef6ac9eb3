#include <gtest/gtest.h>

#include <memory>

#include "ai/AI_Player.h"

namespace {

TEST(AI_Player, IsAComputerPlayerOfItsOwnClass) {
    const std::unique_ptr<iPlayer> player =
        std::make_unique<iAI_Player>(PTM_COMPUTER_ONLY, PID_MAGENTA, NATION_BEASTMEN, iSize(32, 32));
    EXPECT_EQ(player->PlayerType(), PT_COMPUTER);
    EXPECT_EQ(player->PlayerId(), PID_MAGENTA);
    EXPECT_EQ(player->Nation(), NATION_BEASTMEN);
    EXPECT_EQ(player->MapSize(), iSize(32, 32));
    EXPECT_NE(DynamicCast<iAI_Player>(player.get()), nullptr);
    EXPECT_EQ(DynamicCast<iPlayer>(player.get()), nullptr);
    const iPlayer human(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, iSize(32, 32));
    EXPECT_EQ(DynamicCast<iAI_Player>(&human), nullptr);
}

}  // namespace
