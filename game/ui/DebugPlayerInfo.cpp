/*
 * Draws a player's debug figures as text and the held keys as coloured squares. CollectKeySquares
 * only works out rectangles and colours; DrawDebugPlayerInfo draws them through the current
 * scene's pixel matrix, so it has to be called while that scene is open.
 */
#include "game/ui/DebugPlayerInfo.h"

#include "engine/math/Matrix4.h"
#include "engine/math/Vector4.h"
#include "engine/render/Quad.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/text/FontResource.h"
#include "engine/text/TextRenderer.h"
#include "game/save/RunRecord.h"
#include "game/save/SaveGame.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayersManager.h"

namespace {
constexpr float kKeyStart = 16.0f;
constexpr float kKeyStep = 16.0f;
constexpr float kGoldOffsetX = 50.0f;
constexpr float kScoreOffsetY = 25.0f;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Red goes in the lowest byte and alpha is full: Rgb(251, 218, 3) is 0xFF03DAFB.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16 | 0xFF000000u; }
// The treasure's "O", lit from the top left.
constexpr uint32_t kTreasureCorners[4] = {Rgb(251, 218, 3), Rgb(182, 161, 15), Rgb(182, 161, 15), Rgb(114, 105, 27)};
}  // namespace

int CollectKeySquares(uint8_t keyBits, float x, float y, KeySquare out[2 * kKeySquareBits]) {
    int count = 0;
    float offset = kKeyStart;
    for (int bit = 0; bit < kKeySquareBits; ++bit) {
        // The offset moves only for set bits, so the squares close up. Bits 0 and 3 alone put
        // their frames at x + 17 and x + 33.
        if ((keyBits & (1u << bit)) == 0) continue;
        out[count++] = KeySquare{{x + offset + 1.0f, y + 4.0f, 18.0f, 18.0f}, GetKeySquareOuterColor(bit)};
        // Must follow its frame in the array: the squares are drawn in order and the fill lies on
        // top.
        out[count++] = KeySquare{{x + offset + 3.0f, y + 6.0f, 16.0f, 16.0f}, GetKeySquareInnerColor(bit)};
        offset += kKeyStep;
    }
    return count;
}

void DrawDebugPlayerInfo(int player, float x, float y, float size) {
    TextRenderer text(FontResource::GetDefault(), size);
    if (!Tuning::DebugEnable) return;
    const RunRecord* record = GetRunRecord(player);
    if (record == nullptr) return;
    const int treasure = record->GetTreasureIndex();
    // The record counts treasures from 1, with 0 for none, while the save counts from 0.
    if (treasure > 0 && SaveGame::IsTreasureFound(treasure - 1)) {
        text.SetColors(kTreasureCorners);
        text.DrawText(Vector4(x, y, 0.0f, 0.0f), "O");
        // The same renderer writes the gold and score below, which would otherwise keep the
        // treasure's corner colours.
        text.SetColor(kWhite);
    }
    KeySquare squares[2 * kKeySquareBits];
    const int count = CollectKeySquares(GetPlayerObject(player).playerKeyBits, x, y, squares);
    if (count > 0 && CurrentRenderScene != nullptr) {
        Matrix4 pixels;
        CurrentRenderScene->GetPixelToWorldMatrix(pixels);
        for (int i = 0; i < count; ++i) {
            const float rect[4] = {squares[i].rect.x, squares[i].rect.y, squares[i].rect.width, squares[i].rect.height};
            DrawQuad(pixels, rect, DefaultFlatMaterial, squares[i].color);
        }
    }
    text.DrawFormat(Vector4(x + kGoldOffsetX, y, 0.0f, 0.0f), "%2d/%2d", record->GetGold(), record->GetGoldTotal());
    text.DrawFormat(Vector4(x, y + kScoreOffsetY, 0.0f, 0.0f), "%010d", record->GetScore());
}
