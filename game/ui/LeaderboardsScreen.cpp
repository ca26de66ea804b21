/*
 * Shows online score boards one page of rows at a time and lets the player change the kind of
 * board, the board within the kind and the selected row. Input becomes an Action; TakeAction
 * changes the selection or asks for scores through RequestScores, and the answer returns later to
 * OnLeaderboardReadDone or OnLeaderboardReadFailed. A single request is tracked in
 * m_pendingRequest, and answers to others are ignored. The screen state (intro, active, outro) and
 * the refresh state run side by side in Update. Start needs the resource that Load fetched.
 */
#include "game/ui/LeaderboardsScreen.h"

#include <algorithm>
#include <cstdio>

#include "engine/math/Matrix4.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuResource.h"
#include "engine/menu/TextWidget.h"
#include "engine/menu/Widget.h"
#include "engine/menu/WidgetColor.h"
#include "engine/platform/LeaderboardRequests.h"
#include "engine/platform/LocalUserProfile.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/RenderScene.h"
#include "engine/resource/ResourceCache.h"
#include "game/levels/GameResourcePools.h"
#include "game/levels/LevelTable.h"
#include "game/save/LeaderboardTracker.h"
#include "game/save/RunRecord.h"
#include "game/save/SaveGame.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/ScreenSwitch.h"
#include "game/zavuzi/InputMapping.h"
#include "game/zavuzi/PlayerInput.h"

namespace {

constexpr int kMenuPool = 2;
constexpr int kNameSize = 40;
constexpr int kNumberSize = 32;
constexpr SoundId kLeaderboardsTrack = 184;
constexpr int kNoticeNoScores = 4;
constexpr int kWorldBoards = 5;
constexpr int kLevelBoards = 20;
constexpr const char* kLockedName = "????";

// The keys of the board changes (the platform's upper-case letter codes).
constexpr uint32_t kKeyA = 65;
constexpr uint32_t kKeyD = 68;
constexpr uint32_t kKeyE = 69;
constexpr uint32_t kKeyQ = 81;

const char* const kKindTitles[] = {"Total Game Score", "Total World Score", "Total Gold Bar Count",
                                   "Total Perfect Count"};

bool IsLevelKind(int kind) { return kind >= kBoardKindFirstLevels && kind < kBoardKindCount; }

// The kinds with more than one board: the world totals and the level boards.
bool HasSubBoards(int kind) { return kind == kBoardKindWorlds || IsLevelKind(kind); }

// Kinds other than the level boards index kKindTitles directly, so their values must follow the
// table's order. A level kind minus the first one is its world index.
const char* KindTitle(int kind) {
    if (!IsLevelKind(kind)) return kKindTitles[kind];
    const int world = kind - kBoardKindFirstLevels;
    return SaveGame::IsWorldUnlocked(world) ? GetWorldInfo(world).fullName : kLockedName;
}

WidgetColor ColourOf(const float rgba[4]) {
    WidgetColor c;
    c.r = rgba[0];
    c.g = rgba[1];
    c.b = rgba[2];
    c.a = rgba[3];
    return c;
}

}  // namespace

// The sub index matters for worlds and levels alone. An unknown kind gives null, for which
// RequestScores asks nothing.
LeaderboardDescriptor* GetBoardOfKind(int kind, int subIndex) {
    switch (kind) {
        case kBoardKindTotal:
            return GetTotalLeaderboard(kTotalScoreBoard);
        case kBoardKindWorlds:
            return GetWorldLeaderboard(subIndex);
        case kBoardKindGold:
            return GetTotalLeaderboard(kGoldBoard);
        case kBoardKindPerfects:
            return GetTotalLeaderboard(kPerfectsBoard);
        default:
            return IsLevelKind(kind) ? GetLevelLeaderboard(kind - kBoardKindFirstLevels, subIndex) : nullptr;
    }
}

// The result is also the modulus for stepping through the boards, so it must not be 0.
int CountBoardsOfKind(int kind) {
    if (kind == kBoardKindWorlds) return kWorldBoards;
    return IsLevelKind(kind) ? kLevelBoards : 1;
}

void LeaderboardsScreen::Load() {
    ResourceCacheScope scope(GetGameResourcePool(kMenuPool));
    if (m_menuResource == nullptr) m_menuResource = MenuResource::Load(kLeaderboardsMenuFile);
}

void LeaderboardsScreen::Unload() {
    if (m_menuResource != nullptr) m_menuResource->Release();
    m_menuResource = nullptr;
}

void LeaderboardsScreen::Start() {
    delete m_menu;
    m_menu = new Menu(m_menuResource);
    m_menu->SetListener(this);
    m_menu->Reset();
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float magenta[4] = {1.0f, 0.0f, 1.0f, 1.0f};
    std::copy(white, white + 4, m_rowColour);
    std::copy(magenta, magenta + 4, m_selectedRowColour);
    m_refreshState = kRefreshNone;
    ShowRefreshPrompts();
    Play("intro", false);
    SetVisible("headerKravnit", false);
    SetVisible("empty", false);
    m_screenState = kLeaderboardsIntro;
    m_pendingRequest = nullptr;
    m_rowCount = 0;
    m_selectedRow = -1;
    m_pagingDown = false;
    m_pagingUp = false;
    m_hasMoreBelow = true;
    m_firstPosition = 0;
    m_previousFirstPosition = 0;
    m_firstRank = -1;
    m_previousFirstRank = -1;
    m_boardKind = kBoardKindTotal;
    // No real index is -1, so SelectSubIndex(0) below sees a change and writes the subtitle.
    m_subIndex = -1;
    m_menu->SetWidgetText("leaderboardTitle", KindTitle(kBoardKindTotal));
    SelectSubIndex(0);
    SetVisible("scoresTop", false);
    SetVisible("scoresFriends", false);
    SetVisible("scoresGlobal", false);
    m_scope = 0;
    // This comes after the state is set to intro, which keeps "empty" hidden until the intro has
    // ended.
    ClearRows();
    // Listening starts before the first request, so its answer finds a listener.
    PlatformServices::AddListener(this);
    RequestScores(0);
    OnInputModeChanged(IsKeyboardInputActive());
    SwitchMenuMusic(kLeaderboardsTrack);
}

void LeaderboardsScreen::Stop() {
    // The request is cancelled while the menu still exists, since the answer handlers write into
    // it.
    DropPendingRequest();
    PlatformServices::RemoveListener(this);
    delete m_menu;
    m_menu = nullptr;
}

void LeaderboardsScreen::Update(float dt) {
    if (m_menu == nullptr) return;
    m_menu->Update(dt);
    switch (m_screenState) {
        case kLeaderboardsIntro:
            // Scores may arrive during the intro, but the refresh states below advance only once
            // the screen is active.
            if (!m_menu->AreAnimationsStopped()) break;
            Play("idle", true);
            SetVisible("empty", m_rowCount == 0);
            m_screenState = kLeaderboardsActive;
            break;
        case kLeaderboardsActive:
            if (m_refreshState == kRefreshIntro && IsFinished("scoresRefreshIntro")) {
                m_refreshState = kRefreshIdle;
                Play("scoresRefreshIdle", true);
            } else if (m_refreshState == kRefreshOutro && IsFinished("scoresRefreshOutro")) {
                // The refresh is over only after its outro. Until then the refresh prompts stay,
                // and the row keys and the menu's own input are held back.
                m_refreshState = kRefreshNone;
                ShowRefreshPrompts();
                SetVisible("scoresRefresh", false);
            }
            break;
        case kLeaderboardsOutro:
            if (IsFinished("outro")) PopScreen();
            break;
        default:
            break;
    }
}

void LeaderboardsScreen::RenderOverlay(bool) {
    if (m_menu == nullptr) return;
    ::RenderScene scene;
    scene.projection.SetOrthographic(0.0f, 1280.0f, 0.0f, 720.0f, 0.0f, 1.0f);
    scene.Begin(Matrix4::Identity);
    m_menu->Draw();
    scene.End();
}

bool LeaderboardsScreen::OnButtonDown(const InputEvent& event) {
    if (m_screenState != kLeaderboardsActive || m_menu == nullptr) return false;
    // The first match wins, so the four letters take precedence over whatever the menu mapping
    // assigns to them.
    const Action action = event.key == kKeyQ     ? kKindPrev
                          : event.key == kKeyE   ? kKindNext
                          : event.key == kKeyA   ? kBoardPrev
                          : event.key == kKeyD   ? kBoardNext
                          : IsKeyMenuBack(event) ? kBack
                          : IsKeyMenuUp(event)   ? kRowUp
                          : IsKeyMenuDown(event) ? kRowDown
                                                 : kNoAction;
    // An action that TakeAction refuses still reaches the menu below, unless a refresh is under
    // way.
    if (action != kNoAction && TakeAction(action, false)) return true;
    return m_refreshState == kRefreshNone && m_menu->OnKeyDown(event);
}

bool LeaderboardsScreen::OnPadButtonDown(const InputEvent& event) {
    if (m_screenState != kLeaderboardsActive || m_menu == nullptr) return false;
    const Action action = IsPadMenuSectionPrev(event)   ? kKindPrev
                          : IsPadMenuSectionNext(event) ? kKindNext
                          : IsPadMenuPagePrev(event)    ? kBoardPrev
                          : IsPadMenuPageNext(event)    ? kBoardNext
                          : IsPadMenuBack(event)        ? kBack
                          : IsPadMenuUp(event)          ? kRowUp
                          : IsPadMenuDown(event)        ? kRowDown
                                                        : kNoAction;
    if (action != kNoAction && TakeAction(action, true)) return true;
    return m_refreshState == kRefreshNone && m_menu->OnPadButtonDown(event);
}

void LeaderboardsScreen::OnInputModeChanged(bool keyboard) {
    if (m_menu == nullptr) return;
    SetVisible("buttonsDefault", keyboard);
    SetVisible("buttonsController", !keyboard);
}

void LeaderboardsScreen::OnLeaderboardReadDone(LeaderboardReadRequest* request) {
    // A cancelled or replaced request no longer equals m_pendingRequest, so a late answer cannot
    // overwrite the rows of a newer board.
    if (request == nullptr || request != m_pendingRequest || m_menu == nullptr) return;
    // The reported count, the rows really present and the rows on the page each limit the number
    // shown.
    const int delivered = std::min(static_cast<int>(request->count), request->rows.Num());
    const int n = std::min(delivered, kLeaderboardPageRows);
    StartRefreshOutro();
    SetVisible("empty", false);
    for (int r = 0; r < n; ++r) ShowRow(r + 1, request->rows[r]);
    // An empty answer leaves the old rank in place, which makes the move below 0.
    if (n > 0) m_firstRank = static_cast<int32_t>(request->rows[0].rank);
    m_rowCount = n;

    // The position is corrected by how far the ranks really moved, not by what was asked. With
    // position 0 and rank 1 before and rank 8 now, the move is 7 and the position becomes 7. On a
    // first read the previous rank is -1, so rank 1 gives a move of 2 and neither branch applies:
    // the requested position stands.
    const int32_t moved = m_firstRank - m_previousFirstRank;
    if (moved == 0) {
        // Nothing there (or the same page again): stay where the last page was.
        m_firstPosition = m_previousFirstPosition;
        if (m_pagingDown) m_hasMoreBelow = false;
    } else if (m_previousFirstRank >= 0) {
        m_firstPosition = m_previousFirstPosition + moved;
        // After a move up there is more below, namely the page just left. A move down that is not
        // exactly one page means the end was reached.
        m_hasMoreBelow = moved > 0 ? moved == kLeaderboardPageRows : true;
    }

    // Paging up lands on the last row and paging down on the first, so the selection carries on in
    // the same direction.
    m_selectedRow = n == 0 ? -1 : m_pagingUp ? n - 1 : 0;
    SetVisible("empty", n == 0);
    m_pendingRequest = nullptr;
    // HighlightRow reads m_selectedRow and m_rowCount, so both must be set by now.
    HighlightRow(m_selectedRow);
}

void LeaderboardsScreen::OnLeaderboardReadFailed(LeaderboardReadRequest* request) {
    if (request == nullptr || request != m_pendingRequest || m_menu == nullptr) return;
    StartRefreshOutro();
    SetVisible("empty", false);
    m_pendingRequest = nullptr;
    ErrorPopup::ShowNotice(kNoticeNoScores);
    // The next request starts from the top again. The selection is still -1 from RequestScores, so
    // up and down do nothing until scores arrive.
    ResetPaging();
    ClearRows();
}

bool LeaderboardsScreen::TakeAction(Action action, bool fromPad) {
    switch (action) {
        case kKindPrev:
        case kKindNext: {
            PlayMenuMoveSound();
            ResetPaging();
            // Adding the count less one steps back without a negative operand to the remainder:
            // from kind 0 it gives the last kind.
            const int step = action == kKindPrev ? kBoardKindCount - 1 : 1;
            if (SelectBoardKind((m_boardKind + step) % kBoardKindCount)) RequestScores(0);
            return true;
        }
        case kBoardPrev:
        case kBoardNext: {
            // Kinds of one board swallow the pad's page actions; the keys go on.
            if (!HasSubBoards(m_boardKind)) return fromPad;
            PlayMenuMoveSound();
            ResetPaging();
            const int count = CountBoardsOfKind(m_boardKind);
            const int step = action == kBoardPrev ? count - 1 : 1;
            // With the 5 world boards, previous from 0 gives (0 + 4) % 5 = 4, and next from 4
            // gives (4 + 1) % 5 = 0.
            if (SelectSubIndex((m_subIndex + step) % count)) RequestScores(0);
            return true;
        }
        case kBack:
            // The first back during a refresh just ends the refresh; leaving the screen takes
            // another one after its outro.
            if (m_refreshState != kRefreshNone)
                CancelRefresh();
            else
                BeginOutro();
            return true;
        case kRowUp:
        case kRowDown:
            if (m_refreshState != kRefreshNone) return false;
            MoveSelection(action == kRowUp ? -1 : 1);
            return true;
        case kNoAction:
            break;
    }
    return false;
}

void LeaderboardsScreen::RequestScores(int delta) {
    LocalUserProfile* profile = GetSlotUserProfile(0);
    LeaderboardDescriptor* board = GetBoardOfKind(m_boardKind, m_subIndex);
    // Leaving here changes nothing: the rows, the paging and a running request stay as they were.
    if (profile == nullptr || board == nullptr) return;
    ShowRefreshPrompts();
    // The old request goes first, so no more than one is outstanding.
    DropPendingRequest();
    ClearRows();
    m_selectedRow = -1;
    // The position and rank of the page being left are kept, because the answer is measured
    // against them and an empty one returns to that position.
    m_previousFirstPosition = m_firstPosition;
    m_firstPosition += delta;
    m_previousFirstRank = m_firstRank;
    m_pendingRequest = PlatformServices::RequestLeaderboardRead(
        board, m_scope, profile, static_cast<uint32_t>(m_firstPosition), kLeaderboardPageRows);
    if (m_pendingRequest == nullptr) {
        // No score file, or every request slot is busy.
        if (profile->isOnline != 0) ErrorPopup::ShowNotice(kNoticeNoScores);
        SetVisible("scoresRefresh", false);
        m_refreshState = kRefreshNone;
        ShowRefreshPrompts();
        return;
    }
    SetVisible("scoresRefresh", true);
    SetVisible("empty", false);
    Play("scoresRefreshIntro", false);
    if (m_refreshState == kRefreshNone) {
        m_refreshState = kRefreshIntro;
        ShowRefreshPrompts();
    }
}

void LeaderboardsScreen::ShowRefreshPrompts() {
    const bool refreshing = m_refreshState != kRefreshNone;
    char name[kNameSize];
    for (int n = 1; n <= 3; ++n) {
        std::snprintf(name, sizeof name, "buttonsRefresh%d", n);
        SetVisible(name, refreshing);
    }
    for (int n = 1; n <= 6; ++n) {
        std::snprintf(name, sizeof name, "buttonsNormal%d", n);
        // Without a refresh the prompts 1, 3 and 5 show; 2, 4 and 6 are hidden in either case.
        SetVisible(name, !refreshing && n % 2 == 1);
    }
}

bool LeaderboardsScreen::SelectBoardKind(int kind) {
    // False tells the caller that nothing changed, so no new request is made.
    if (kind == m_boardKind) return false;
    m_boardKind = kind;
    // Index 0 of the new kind may equal the old index, and SelectSubIndex would then keep the old
    // subtitle; -1 rules that out.
    m_subIndex = -1;
    m_menu->SetWidgetText("leaderboardTitle", KindTitle(kind));
    SelectSubIndex(0);
    return true;
}

bool LeaderboardsScreen::SelectSubIndex(int index) {
    if (index == m_subIndex) return false;
    const bool subBoards = HasSubBoards(m_boardKind);
    char name[kNameSize];
    for (int n = 1; n <= 4; ++n) {
        std::snprintf(name, sizeof name, "subtitle%d", n);
        SetVisible(name, subBoards);
    }
    m_subIndex = index;
    const char* subtitle = "";
    if (m_boardKind == kBoardKindWorlds) {
        // Here the index is itself the world. For level boards it is the level, and the lock is
        // tested on the world taken from the kind.
        subtitle = SaveGame::IsWorldUnlocked(index) ? GetWorldInfo(index).fullName : kLockedName;
    } else if (IsLevelKind(m_boardKind)) {
        const int world = m_boardKind - kBoardKindFirstLevels;
        subtitle = SaveGame::IsWorldUnlocked(world) ? GetLevelInfo(world, index).name : kLockedName;
    }
    m_menu->SetWidgetText("leaderboardSubtitle", subtitle);
    return true;
}

void LeaderboardsScreen::MoveSelection(int direction) {
    // The selection is -1 while a request runs and after one fails, so m_rowCount alone does not
    // show that there are rows to move through.
    if (m_rowCount <= 0 || m_selectedRow < 0) return;
    if (direction < 0) {
        m_selectedRow -= 1;
        if (m_selectedRow >= 0) {
            PlayMenuMoveSound();
            HighlightRow(m_selectedRow);
            return;
        }
        m_selectedRow = 0;
        if (m_firstPosition >= 1) {
            m_pagingUp = true;
            m_pagingDown = false;
            // Near the top the step is cut so that it ends at rank 1: at position 3 with rank 4 it
            // is 1 - 4 = -3, giving position 0. From rank 10 on, a whole page is taken.
            RequestScores(m_firstRank > 9 ? -kLeaderboardPageRows : 1 - m_firstRank);
            PlayMenuMoveSound();
        } else {
            HighlightRow(0);
        }
        return;
    }
    m_selectedRow += 1;
    if (m_selectedRow < m_rowCount) {
        PlayMenuMoveSound();
        HighlightRow(m_selectedRow);
    } else if (m_hasMoreBelow && m_rowCount == kLeaderboardPageRows) {
        // Only a full page can have another after it. The direction must be set before the answer
        // comes, as it decides which row gets selected and whether an empty answer marks the end.
        m_pagingDown = true;
        m_pagingUp = false;
        RequestScores(kLeaderboardPageRows);
        PlayMenuMoveSound();
    } else {
        // The selection had run one past the last row and is brought back.
        m_selectedRow = m_rowCount - 1;
        HighlightRow(m_selectedRow);
    }
}

void LeaderboardsScreen::HighlightRow(int row) {
    if (m_selectedRow == -1 || m_rowCount < 1) return;
    const WidgetColor normal = ColourOf(m_rowColour);
    const WidgetColor selected = ColourOf(m_selectedRowColour);
    char name[kNameSize];
    for (int r = 1; r <= m_rowCount; ++r) {
        // Rows count from 0 and the widgets from 1, so row 0 colours rank1, name1 and score1. The
        // others get the normal colour back, which removes the old highlight.
        const WidgetColor& colour = r == row + 1 ? selected : normal;
        for (const char* format : {"rank%d", "name%d", "score%d"}) {
            std::snprintf(name, sizeof name, format, r);
            if (TextWidget* text = AsTextWidget(m_menu->FindWidget(name))) text->SetColor(colour);
        }
    }
}

void LeaderboardsScreen::StartRefreshOutro() {
    // The idle animation is looped and would otherwise go on under the outro.
    if (MenuAnimation* idle = m_menu->FindAnimation("scoresRefreshIdle")) idle->Stop();
    Play("scoresRefreshOutro", false);
    m_refreshState = kRefreshOutro;
}

void LeaderboardsScreen::CancelRefresh() {
    // Read before the drop, which sets the pointer to null.
    const bool wasPending = m_pendingRequest != nullptr;
    DropPendingRequest();
    // An outro already running is not started over.
    if (m_refreshState == kRefreshIntro || m_refreshState == kRefreshIdle) StartRefreshOutro();
    // A cancelled request had cleared the rows; rows that have arrived stay.
    SetVisible("empty", wasPending || m_rowCount == 0);
}

void LeaderboardsScreen::DropPendingRequest() {
    if (m_pendingRequest == nullptr) return;
    PlatformServices::CancelLeaderboardRequest(m_pendingRequest);
    m_pendingRequest = nullptr;
}

// Only the texts are cleared. m_rowCount keeps its old value until an answer arrives, which is why
// CancelRefresh also checks whether a request was pending.
void LeaderboardsScreen::ClearRows() {
    char name[kNameSize];
    for (int n = 1; n <= kLeaderboardPageRows; ++n) {
        for (const char* format : {"rank%d", "name%d", "score%d"}) {
            std::snprintf(name, sizeof name, format, n);
            m_menu->SetWidgetText(name, "");
        }
    }
    SetVisible("empty", m_screenState == kLeaderboardsActive);
}

// The row count and the selection are left alone. With position 0, a following RequestScores(0)
// reads the first page.
void LeaderboardsScreen::ResetPaging() {
    m_firstPosition = 0;
    m_previousFirstPosition = 0;
    m_firstRank = -1;
    m_previousFirstRank = -1;
    m_pagingDown = false;
    m_pagingUp = false;
    m_hasMoreBelow = true;
}

void LeaderboardsScreen::BeginOutro() {
    PlayMenuBackSound();
    // The looped idle is stopped before the outro. The state set below shuts out further input,
    // and Update pops the screen when the outro has finished.
    m_menu->StopAnimations();
    Play("outro", false);
    SetVisible("empty", false);
    m_screenState = kLeaderboardsOutro;
}

// The row counts from 1, like the widget names.
void LeaderboardsScreen::ShowRow(int row, const LeaderboardRow& entry) {
    char name[kNameSize];
    char text[kNumberSize];
    std::snprintf(name, sizeof name, "rank%d", row);
    std::snprintf(text, sizeof text, "%u", entry.rank);
    m_menu->SetWidgetText(name, text);

    std::snprintf(name, sizeof name, "name%d", row);
    if (TextWidget* label = AsTextWidget(m_menu->FindWidget(name))) {
        // The label may still be narrowed from an earlier entry, so its scale is reset before the
        // new name is measured. A name twice as wide as the limit then gets a horizontal scale of
        // 0.5, and one that fits keeps 1.
        label->SetScale(1.0f, 1.0f);
        label->SetText(entry.name);
        label->FitToText();
        const float width = label->size[0];
        if (width > kLeaderboardNameWidth) label->SetScale(kLeaderboardNameWidth / width, 1.0f);
    }

    std::snprintf(name, sizeof name, "score%d", row);
    FormatThousands(text, sizeof text, entry.score);
    m_menu->SetWidgetText(name, text);
}

void LeaderboardsScreen::SetVisible(const char* name, bool visible) { m_menu->SetWidgetVisible(name, visible); }

void LeaderboardsScreen::Play(const char* animation, bool looped) {
    MenuAnimation* found = m_menu->FindAnimation(animation);
    if (found == nullptr) return;
    if (looped)
        m_menu->PlayAnimationLooped(found);
    else
        m_menu->PlayAnimationOnce(found);
}

bool LeaderboardsScreen::IsFinished(const char* animation) {
    MenuAnimation* found = m_menu->FindAnimation(animation);
    // A missing animation counts as finished, so a state that waits for it cannot get stuck.
    return found == nullptr || !m_menu->IsAnimationPlaying(found);
}
