// Every row of the game's tuning table, and the global table itself.

#include "engine/core/Str.h"
#include "game/tuning/TuningLoader.h"
#include "game/tuning/TuningTable.h"
#include "game/tuning/TuningValues.h"

namespace {

// Room for a composed key and its terminator. The longest ones built here, such as "zCamera -
// Transport Spring Mass", have 31 characters and need 32 bytes.
constexpr int kKeySize = 64;
// Sizes the three word lists and the field list in AddPreset, which are all walked with one index.
// Twelve 4-byte words make a full preset 48 bytes long in the file, hence the steps from 112 to
// 160 to 208 in AddCameraRows.
constexpr int kPresetFields = 12;

// Field words of a camera preset in file order.
const char* const kPresetWords[kPresetFields] = {"Interp Time", "Truck X",   "Truck Y",     "Dolly",
                                                 "Orb Phi",     "Orb Theta", "Pan",         "Tilt",
                                                 "Roll",        "Zoom",      "Spring Mass", "Spring Damp"};
// Same fields in the same order as kPresetWords; only the key text differs. Position alone ties a
// word to its field, so reordering a list would put names on the wrong values without any error.
const char* const kCannonWords[kPresetFields] = {"Interp", "Truck X", "Truck Y", "Dolly", "Orb Phi", "Orb Theta",
                                                 "Pan",    "Tilt",    "Roll",    "Zoom",  "Mass",    "Damp"};
// A third spelling of the same twelve fields, used for the checkpoint preset alone. A lookup has
// to use the spelling of its own state: "zCamera - CheckPt Phi", but "zCamera - Start Orb Phi".
const char* const kCheckpointWords[kPresetFields] = {"Interp", "Truck X", "Truck Y", "Dolly", "Phi",      "Theta",
                                                     "Pan",    "Tilt",    "Roll",    "Zoom",  "Spr Mass", "Spr Damp"};

// Adds the preset's fields as "<state> <word>" at consecutive words from
// firstOffset; without interp the preset's interpTime is left out and the
// words start at "Truck X".
void AddPreset(TuningTable& table, const char* state, const char* const* words, CameraPresetTuning& preset,
               int32_t firstOffset, bool interp) {
    // This order is the file's order as well as that of the word lists, since the loop below gives
    // each next field the next word. The order of the members inside CameraPresetTuning does not
    // matter.
    float* fields[kPresetFields] = {&preset.interpTime, &preset.truckX,   &preset.truckY,     &preset.dolly,
                                    &preset.orbPhi,     &preset.orbTheta, &preset.pan,        &preset.tilt,
                                    &preset.roll,       &preset.zoom,     &preset.springMass, &preset.springDamp};
    int32_t offset = firstOffset;
    // Skipping index 0 does not skip a word: offset still begins at firstOffset. With firstOffset
    // 112 and interp set, "Interp Time" is at 112, "Zoom" at 148 and "Spring Damp" at 156. With
    // firstOffset 924 and no interp, "Truck X" is at 924 and "Spring Damp" at 964.
    for (int i = interp ? 0 : 1; i < kPresetFields; ++i) {
        char key[kKeySize];
        StrFormatOrDie(key, kKeySize, "%s %s", state, words[i]);
        // The table copies the key, so the buffer can be reused on the next pass. The field's
        // address is kept, so the preset must outlive the table's use of it; the callers here pass
        // the tuned globals.
        table.AddFloat(key, fields[i], offset);
        offset += 4;
    }
}

// The loop states: the lock flag and four phase times, a word that belongs
// to no row, then the preset without its interpolation time.
void AddLoop(TuningTable& table, const char* state, LoopCameraTuning& loop, int32_t firstOffset) {
    // One buffer serves all five keys, because each Add call copies the text before the next
    // format overwrites it.
    char key[kKeySize];
    StrFormatOrDie(key, kKeySize, "%s - Pos Lock", state);
    // The flag fills a whole 4-byte word in the file although the variable is a one-byte bool, so
    // the next value is at firstOffset + 4.
    table.AddBool(key, &loop.posLock, firstOffset);
    StrFormatOrDie(key, kKeySize, "%s -1.Pre-interp", state);
    // The digit after the hyphen makes the four phases sort in sequence in the table's byte-wise
    // key order. "- Pos Lock" comes before them, as a blank sorts below a digit.
    table.AddFloat(key, &loop.preInterp, firstOffset + 4);
    StrFormatOrDie(key, kKeySize, "%s -2.Interp In", state);
    table.AddFloat(key, &loop.interpIn, firstOffset + 8);
    StrFormatOrDie(key, kKeySize, "%s -3.Stall", state);
    table.AddFloat(key, &loop.stall, firstOffset + 12);
    StrFormatOrDie(key, kKeySize, "%s -4.Interp Out", state);
    table.AddFloat(key, &loop.interpOut, firstOffset + 16);
    // The word at firstOffset + 20 is the one without a row, so the preset begins at + 24. For the
    // loop at 352 that leaves out 372 and puts "Truck X" at 376 and "Spring Damp" at 416. The
    // whole block is 17 words, or 68 bytes, which is why the second loop starts at 420.
    AddPreset(table, state, kPresetWords, loop.preset, firstOffset + 24, false);
}

// Adds the camera rows, whose words run from 80 to 964. The single rows name their offsets one by
// one; the presets give only a first offset, so adding a field to a preset would shift every block
// behind it and break the match with existing files.
void AddCameraRows(TuningTable& table) {
    using namespace Tuning;
    // The single rows are listed in key order, not in file order: the words from 80 to 108 start
    // with the three offsets, and "MG Y Target" at 104 comes before "MG Y Center Range" at 108.
    table.AddFloat("Camera - Follow Coeff", &CameraFollowCoeff, 92);
    table.AddFloat("Camera - Follow Mass", &CameraFollowMass, 96);
    // Not held by the file, so ApplyData passes over this row and the variable keeps the value it
    // had. SetInt can still change it by key.
    table.AddInt("Camera - Invert Up", &CameraInvertUp, kTuningNotInFile);
    table.AddFloat("Camera - MG X Target", &CameraMgXTarget, 100);
    table.AddFloat("Camera - MG Y Center Range", &CameraMgYCenterRange, 108);
    table.AddFloat("Camera - MG Y Target", &CameraMgYTarget, 104);
    table.AddFloat("Camera - OffsetX", &CameraOffsetX, 80);
    table.AddFloat("Camera - OffsetY", &CameraOffsetY, 84);
    table.AddFloat("Camera - OffsetZ", &CameraOffsetZ, 88);

    // From here to "Slide" each block starts 48 bytes after the one before it, the size of twelve
    // words. The last word of "Slide" is at 348, directly before the first loop block.
    AddPreset(table, "zCamera - Start", kPresetWords, ZCameraStart, 112, true);
    AddPreset(table, "zCamera - Run-In", kPresetWords, ZCameraRunIn, 160, true);
    AddPreset(table, "zCamera - Run", kPresetWords, ZCameraRun, 208, true);
    AddPreset(table, "zCamera - Jump", kPresetWords, ZCameraJump, 256, true);
    AddPreset(table, "zCamera - Slide", kPresetWords, ZCameraSlide, 304, true);
    // "Loop" and "Loop2x" have the same layout and cover 352 to 484 together. Their keys stay
    // distinct because each is composed from the full state name, and the blank after "Loop" sorts
    // before the "2".
    AddLoop(table, "zCamera - Loop", ZCameraLoop, 352);
    AddLoop(table, "zCamera - Loop2x", ZCameraLoop2x, 420);
    AddPreset(table, "zCamera - Transport", kPresetWords, ZCameraTransport, 488, true);
    AddPreset(table, "zCamera - Bonk", kPresetWords, ZCameraBonk, 536, true);
    // The checkpoint has one word more than other full presets: its duration at 584, ahead of the
    // twelve fields at 588 to 632. The "End" block therefore starts at 636, 52 bytes after the
    // duration.
    table.AddFloat("zCamera - CheckPt - Duration", &ZCameraCheckPt.duration, 584);
    AddPreset(table, "zCamera - CheckPt", kCheckpointWords, ZCameraCheckPt.preset, 588, true);
    AddPreset(table, "zCamera - End", kPresetWords, ZCameraEnd, 636, true);
    // The shorter words change the keys only. The block is still twelve words long, 684 to 728, so
    // "CannonShot" follows at 732.
    AddPreset(table, "zCamera - CannonAim", kCannonWords, ZCameraCannonAim, 684, true);
    AddPreset(table, "zCamera - CannonShot", kCannonWords, ZCameraCannonShot, 732, true);
    AddPreset(table, "zCamera - RailRun", kPresetWords, ZCameraRailRun, 780, true);
    AddPreset(table, "zCamera - RailHang", kPresetWords, ZCameraRailHang, 828, true);
    AddPreset(table, "zCamera - Fan", kPresetWords, ZCameraFan, 876, true);
    // No interpolation time here, and no word reserved for one: the eleven fields fill 924 to 964,
    // and the score rows begin at 968. Passing true would move each field one word on and make
    // "Spring Damp" read the first score value.
    AddPreset(table, "zzCamera - LevelMap", kPresetWords, ZzCameraLevelMap, 924, false);
}

// Adds rows from two distant parts of the file: movement values at 16 to 72 and collision boxes at
// 1352 to 1428. The word at 76 has no row in any of the lists, so a load ignores it.
void AddPlayerRows(TuningTable& table) {
    using namespace Tuning;
    table.AddFloat("Gravity - Glide Coeff", &GravityGlideCoeff, 20);
    table.AddFloat("Gravity - GoombaJump", &GravityGoombaJump, 36);
    table.AddFloat("Gravity - GoombaSuperJump", &GravityGoombaSuperJump, 40);
    // The first value word of the file, directly after the 16-byte header. Offsets count from the
    // start of the file, so a row's word index is (offset - 16) / 4, which is 0 here.
    table.AddFloat("Gravity - Normal", &GravityNormal, 16);
    table.AddFloat("Gravity - SuperJumpHigh", &GravitySuperJumpHigh, 24);
    table.AddFloat("Gravity - SuperJumpLong", &GravitySuperJumpLong, 28);
    table.AddFloat("Gravity - SuperJumpLow", &GravitySuperJumpLow, 32);

    table.AddFloat("Player - GoombaJumpVelY", &PlayerGoombaJumpVelY, 64);
    table.AddFloat("Player - GoombaSuperJumpVel", &PlayerGoombaSuperJumpVel, 68);
    table.AddFloat("Player - JumpVelocityY", &PlayerJumpVelocityY, 44);
    table.AddFloat("Player - SlideJumpVelocityY", &PlayerSlideJumpVelocityY, 48);
    // The three start coordinates carry kTuningNotInFile, so loading the file does not move them.
    table.AddFloat("Player - StartX", &PlayerStartX, kTuningNotInFile);
    table.AddFloat("Player - StartY", &PlayerStartY, kTuningNotInFile);
    table.AddFloat("Player - StartZ", &PlayerStartZ, kTuningNotInFile);
    table.AddFloat("Player - SuperJumpHighVelocityY", &PlayerSuperJumpHighVelocityY, 56);
    table.AddFloat("Player - SuperJumpLongVelocityY", &PlayerSuperJumpLongVelocityY, 60);
    table.AddFloat("Player - SuperJumpLowVelocityY", &PlayerSuperJumpLowVelocityY, 52);
    table.AddFloat("Player - Wiley E Coyote Frames", &PlayerWileyECoyoteFrames, 72);

    // Five boxes of four words each. In the file a box is width, height, x offset, y offset, and
    // the boxes come as Run, Hang, Jump, Slide, Tuck; the list below is in key order instead.
    // Run's width is thus at 1352 and Hang's, 16 bytes on, at 1368.
    table.AddFloat("yCollision - Hang Height", &YCollisionHangHeight, 1372);
    table.AddFloat("yCollision - Hang OffsetX", &YCollisionHangOffsetX, 1376);
    table.AddFloat("yCollision - Hang OffsetY", &YCollisionHangOffsetY, 1380);
    table.AddFloat("yCollision - Hang Width", &YCollisionHangWidth, 1368);
    table.AddFloat("yCollision - Jump Height", &YCollisionJumpHeight, 1388);
    table.AddFloat("yCollision - Jump OffsetX", &YCollisionJumpOffsetX, 1392);
    table.AddFloat("yCollision - Jump OffsetY", &YCollisionJumpOffsetY, 1396);
    table.AddFloat("yCollision - Jump Width", &YCollisionJumpWidth, 1384);
    table.AddFloat("yCollision - Run Height", &YCollisionRunHeight, 1356);
    table.AddFloat("yCollision - Run OffsetX", &YCollisionRunOffsetX, 1360);
    table.AddFloat("yCollision - Run OffsetY", &YCollisionRunOffsetY, 1364);
    table.AddFloat("yCollision - Run Width", &YCollisionRunWidth, 1352);
    table.AddFloat("yCollision - Slide Height", &YCollisionSlideHeight, 1404);
    table.AddFloat("yCollision - Slide OffsetX", &YCollisionSlideOffsetX, 1408);
    table.AddFloat("yCollision - Slide OffsetY", &YCollisionSlideOffsetY, 1412);
    table.AddFloat("yCollision - Slide Width", &YCollisionSlideWidth, 1400);
    table.AddFloat("yCollision - Tuck Height", &YCollisionTuckHeight, 1420);
    table.AddFloat("yCollision - Tuck OffsetX", &YCollisionTuckOffsetX, 1424);
    table.AddFloat("yCollision - Tuck OffsetY", &YCollisionTuckOffsetY, 1428);
    table.AddFloat("yCollision - Tuck Width", &YCollisionTuckWidth, 1416);
}

// Adds the rows for level elements and timing. Their words are spread from 1068 to 1432 with the
// sound rows' words in between, so a new row's offset has to be checked against the other lists
// too; nothing here detects two rows that share a word.
void AddLevelRows(TuningTable& table) {
    using namespace Tuning;
    table.AddFloat("Beats - Distance Activate", &BeatsDistanceActivate, 1276);
    table.AddFloat("Beats - Distance Block Despawn", &BeatsDistanceBlockDespawn, 1280);
    table.AddFloat("Beats - Distance Idle", &BeatsDistanceIdle, 1272);
    table.AddFloat("Beats - Distance Spawn", &BeatsDistanceSpawn, 1268);
    table.AddFloat("Beats - Miss Threshold", &BeatsMissThreshold, 1200);
    // The key has no blank before its hyphen.
    table.AddFloat("Beats- Goomba Forgiveness", &BeatsGoombaForgiveness, 1068);

    // The cannon words run from 1284 to 1308 without a gap. The two debug flags among them have no
    // word, so they take up no place in that run.
    table.AddFloat("Cannon - Angle Max", &CannonAngleMax, 1308);
    table.AddFloat("Cannon - Angle Min", &CannonAngleMin, 1304);
    table.AddFloat("Cannon - Beats Per Sweep", &CannonBeatsPerSweep, 1300);
    table.AddBool("Cannon - Debug Always", &CannonDebugAlways, kTuningNotInFile);
    table.AddBool("Cannon - Debug Enable", &CannonDebugEnable, kTuningNotInFile);
    table.AddFloat("Cannon - Dist Past End", &CannonDistPastEnd, 1284);
    table.AddFloat("Cannon - Dist to Target", &CannonDistToTarget, 1288);
    table.AddFloat("Cannon - Gravity Coeff", &CannonGravityCoeff, 1296);
    table.AddFloat("Cannon - Muzzle Velocithy", &CannonMuzzleVelocity, 1292);

    table.AddFloat("Dance - Num Beats", &DanceNumBeats, 1092);
    table.AddInt("Dance - Score Bonus", &DanceScoreBonus, 1088);
    // The last value word of the file: 1432 equals kTuneDataLastValueOffset, the highest offset
    // ApplyData accepts. A row placed beyond it would be skipped silently unless kTuneDataSize
    // grew as well.
    table.AddBool("Dance - Variable Length", &DanceVariableLength, 1432);

    // The file holds an acceleration and a maximum height for each kind in turn: Wrins at 1096,
    // Quibs at 1104, Boss at 1112.
    table.AddFloat("Fan - Boss Acceleration", &FanBossAcceleration, 1112);
    table.AddFloat("Fan - Boss Max Height", &FanBossMaxHeight, 1116);
    table.AddFloat("Fan - Quibs Acceleration", &FanQuibsAcceleration, 1104);
    table.AddFloat("Fan - Quibs Max Height", &FanQuibsMaxHeight, 1108);
    table.AddFloat("Fan - Wrins Acceleration", &FanWrinsAcceleration, 1096);
    table.AddFloat("Fan - Wrins Max Height", &FanWrinsMaxHeight, 1100);

    table.AddFloat("FinalBoss - Spiral Loops", &FinalBossSpiralLoops, 1336);
    table.AddFloat("FinalBoss - Spiral Radius", &FinalBossSpiralRadius, 1332);
    table.AddFloat("FinalBoss - World Origin X", &FinalBossWorldOriginX, 1340);
    table.AddFloat("FinalBoss - World Origin Y", &FinalBossWorldOriginY, 1344);
    table.AddFloat("FinalBoss - World Origin Z", &FinalBossWorldOriginZ, 1348);

    table.AddBool("LevelEnd - Goto Next Level", &LevelEndGotoNextLevel, kTuningNotInFile);

    // The radius and side length words alternate between the single and the 2x loop: 1204 and 1208
    // for the circle, 1212 and 1216 for the square. The word at 1220 has no row, and the remaining
    // values continue from 1224.
    table.AddFloat("Loop - 2x Circle Points Base", &Loop2xCirclePointsBase, 1256);
    table.AddFloat("Loop - 2x Circle Points Exp", &Loop2xCirclePointsExp, 1260);
    table.AddFloat("Loop - 2x Circle Radius", &Loop2xCircleRadius, 1208);
    table.AddFloat("Loop - 2x Square Points Base", &Loop2xSquarePointsBase, 1248);
    table.AddFloat("Loop - 2x Square Points Exp", &Loop2xSquarePointsExp, 1252);
    table.AddFloat("Loop - 2x Square Side Len", &Loop2xSquareSideLen, 1216);
    // A bool between float words: ApplyData sets it to true for any non-zero word, where a float
    // row would take the word's bits.
    table.AddBool("Loop - Auto Entry", &LoopAutoEntry, 1264);
    table.AddFloat("Loop - Circle Degree Window", &LoopCircleDegreeWindow, 1224);
    table.AddFloat("Loop - Circle Points Base", &LoopCirclePointsBase, 1228);
    table.AddFloat("Loop - Circle Points Exp", &LoopCirclePointsExp, 1232);
    table.AddFloat("Loop - Circle Radius", &LoopCircleRadius, 1204);
    table.AddFloat("Loop - Square Frames Window", &LoopSquareFramesWindow, 1236);
    table.AddFloat("Loop - Square Points Base", &LoopSquarePointsBase, 1240);
    table.AddFloat("Loop - Square Points Exp", &LoopSquarePointsExp, 1244);
    table.AddFloat("Loop - Square Side Len", &LoopSquareSideLen, 1212);

    table.AddFloat("Rail - Attach Dist Above Pos", &RailAttachDistAbovePos, 1084);
    table.AddFloat("Rail - BeatsToDropDown", &RailBeatsToDropDown, 1080);
    table.AddFloat("Rail - BeatsToPullUp", &RailBeatsToPullUp, 1076);
    table.AddBool("Rail - Dump to MEL", &RailDumpToMel, kTuningNotInFile);
    table.AddFloat("Rail - Tangent Boost", &RailTangentBoost, 1072);

    // None of the timing rows has a word in the file. They are in the table only so that the
    // variables can be reached by key.
    table.AddFloat("Timing - FinishDelay", &TimingFinishDelay, kTuningNotInFile);
    table.AddFloat("Timing - LevelBPM", &TimingLevelBpm, kTuningNotInFile);
    table.AddFloat("Timing - LevelSpeedX", &TimingLevelSpeedX, kTuningNotInFile);
    table.AddFloat("Timing - LevelSpeedY", &TimingLevelSpeedY, kTuningNotInFile);
}

// Adds the volume and rumble rows. The volumes and the chording flag lie at 1120 to 1196, where
// 1128 has no row, and the rumble values held by the file lie at 1312 to 1328.
void AddSoundRows(TuningTable& table) {
    using namespace Tuning;
    table.AddFloat("Music - Hyper Volume", &MusicHyperVolume, 1180);
    table.AddFloat("Music - Mega Volume", &MusicMegaVolume, 1184);
    table.AddFloat("Music - Super Volume", &MusicSuperVolume, 1188);
    table.AddFloat("Music - Ultra Volume", &MusicUltraVolume, 1192);
    table.AddFloat("Music - Xtra Volume", &MusicXtraVolume, 1196);

    table.AddFloat("Rumble - Big Duration", &RumbleBigDuration, 1316);
    table.AddFloat("Rumble - Big Magnitude", &RumbleBigMagnitude, 1312);
    // The four frame counts are floats like the other rumble rows but are not in the file, so the
    // words at 1312 to 1328 belong to the durations and magnitudes alone.
    table.AddFloat("Rumble - FramesBlock", &RumbleFramesBlock, kTuningNotInFile);
    table.AddFloat("Rumble - FramesCollision", &RumbleFramesCollision, kTuningNotInFile);
    table.AddFloat("Rumble - FramesKick", &RumbleFramesKick, kTuningNotInFile);
    table.AddFloat("Rumble - FramesLand", &RumbleFramesLand, kTuningNotInFile);
    table.AddFloat("Rumble - Rail Magnitude", &RumbleRailMagnitude, 1328);
    table.AddFloat("Rumble - Small Duration", &RumbleSmallDuration, 1324);
    table.AddFloat("Rumble - Small Magnitude", &RumbleSmallMagnitude, 1320);

    table.AddFloat("Sound - Ability Volume", &SoundAbilityVolume, 1136);
    // Follows the "Sound" volumes at 1176, with the "Music" volumes next from 1180. As a bool row
    // it writes a single byte of memory although it uses four bytes of the file.
    table.AddBool("Sound - Allow Chording", &SoundAllowChording, 1176);
    table.AddFloat("Sound - Bonk Volume", &SoundBonkVolume, 1172);
    table.AddFloat("Sound - Checkpt Volume", &SoundCheckptVolume, 1144);
    table.AddBool("Sound - Disable", &SoundDisable, kTuningNotInFile);
    table.AddFloat("Sound - Gold Volume", &SoundGoldVolume, 1140);
    table.AddFloat("Sound - Invisible Volume", &SoundInvisibleVolume, 1152);
    table.AddFloat("Sound - Loop Volume", &SoundLoopVolume, 1160);
    table.AddFloat("Sound - Master Volume", &SoundMasterVolume, 1120);
    table.AddFloat("Sound - Mode Volume", &SoundModeVolume, 1148);
    table.AddFloat("Sound - Music Volume", &SoundMusicVolume, 1124);
    table.AddFloat("Sound - SFX Volume", &SoundSfxVolume, 1132);
    table.AddFloat("Sound - SonicBoom Volume", &SoundSonicBoomVolume, 1168);
    table.AddFloat("Sound - SuperJump Volume", &SoundSuperJumpVolume, 1156);
    table.AddFloat("Sound - Voice Volume", &SoundVoiceVolume, 1164);
}

// Adds the score rows at 968 to 1064, with no row for the word at 992. All are ints, so their
// words are plain signed integers; a float pattern stored there would be read as a huge number,
// for example 1.0f as 1065353216.
void AddScoreRows(TuningTable& table) {
    using namespace Tuning;
    table.AddInt("xScore - BonusAvoid", &XScoreBonusAvoid, 1020);
    table.AddInt("xScore - BonusBlock", &XScoreBonusBlock, 1004);
    table.AddInt("xScore - BonusChallengeEnd", &XScoreBonusChallengeEnd, 1016);
    table.AddInt("xScore - BonusCheckpointSkip", &XScoreBonusCheckpointSkip, 1064);
    table.AddInt("xScore - BonusDoor", &XScoreBonusDoor, 1052);
    table.AddInt("xScore - BonusDoubleLoop", &XScoreBonusDoubleLoop, 1032);
    table.AddInt("xScore - BonusGold", &XScoreBonusGold, 1008);
    table.AddInt("xScore - BonusGoomba", &XScoreBonusGoomba, 1000);
    table.AddInt("xScore - BonusGrindPerSec", &XScoreBonusGrindPerSec, 1044);
    table.AddInt("xScore - BonusKey", &XScoreBonusKey, 1048);
    table.AddInt("xScore - BonusLoop", &XScoreBonusLoop, 1028);
    table.AddInt("xScore - BonusModeUp", &XScoreBonusModeUp, 1012);
    table.AddInt("xScore - BonusPerfect", &XScoreBonusPerfect, 1056);
    table.AddInt("xScore - BonusPerfectPlus", &XScoreBonusPerfectPlus, 1060);
    table.AddInt("xScore - BonusSlide", &XScoreBonusSlide, 1024);
    table.AddInt("xScore - BonusSpeedBoost", &XScoreBonusSpeedBoost, 1040);
    table.AddInt("xScore - BonusSuperJump", &XScoreBonusSuperJump, 996);
    table.AddInt("xScore - BonusTreasure", &XScoreBonusTreasure, 1036);
    table.AddInt("xScore - MultiplierExtra", &XScoreMultiplierExtra, 988);
    table.AddInt("xScore - MultiplierHyper", &XScoreMultiplierHyper, 972);
    table.AddInt("xScore - MultiplierMega", &XScoreMultiplierMega, 976);
    table.AddInt("xScore - MultiplierNether", &XScoreMultiplierNether, 968);
    table.AddInt("xScore - MultiplierSuper", &XScoreMultiplierSuper, 980);
    table.AddInt("xScore - MultiplierUltra", &XScoreMultiplierUltra, 984);
}

// Adds the debug switches, all of them outside the file, so a load leaves each one alone. The
// file's checksum therefore says nothing about them.
void AddDebugRows(TuningTable& table) {
    using namespace Tuning;
    table.AddBool("Debug - CollisionDraw", &DebugCollisionDraw, kTuningNotInFile);
    table.AddBool("Debug - Enable", &DebugEnable, kTuningNotInFile);
    table.AddBool("Debug - Enable Multiplayer", &DebugEnableMultiplayer, kTuningNotInFile);
    table.AddBool("Debug - Enable reports", &DebugEnableReports, kTuningNotInFile);
    table.AddBool("Debug - EnableGold", &DebugEnableGold, kTuningNotInFile);
    table.AddBool("Debug - EnableRumble", &DebugEnableRumble, kTuningNotInFile);
    table.AddBool("Debug - EnableSafeFrame", &DebugEnableSafeFrame, kTuningNotInFile);
    table.AddBool("Debug - FastBoot", &DebugFastBoot, kTuningNotInFile);
    table.AddBool("Debug - Invincible", &DebugInvincible, kTuningNotInFile);
    table.AddBool("Debug - PerfectMode", &DebugPerfectMode, kTuningNotInFile);
    table.AddBool("Debug - PerfectModeAutoSkip", &DebugPerfectModeAutoSkip, kTuningNotInFile);
    table.AddBool("Debug - SkipMenu", &DebugSkipMenu, kTuningNotInFile);
}

// Built before main; the loader reference is set right after the table is
// built and cleared first at exit, before the rows are freed.
TuningTable g_tuningTable;
// Null is a constant initialiser, so the pointer is already null before any constructor runs. A
// caller that asks too early gets null, not an undefined value.
TuningLoader* g_tuningLoader = nullptr;

// Ties filling the table and publishing the loader to the lifetime of one object, so that both
// happen without a call from main.
struct TuningTableSetup {
    TuningTableSetup() {
        g_tuningTable.Build();
        // The loader is a function-local static first constructed by this call, unless something
        // asked for it earlier. Either way it is complete before this constructor ends, so it is
        // destroyed after the destructor below has cleared the pointer.
        g_tuningLoader = &GetTuneDataLoader();
    }
    ~TuningTableSetup() { g_tuningLoader = nullptr; }
};
// Must stay below g_tuningTable: globals of one source file are constructed from top to bottom and
// destroyed in reverse. Above it, the constructor would fill a table that does not exist yet, and
// the pointer would outlive the rows at exit.
TuningTableSetup g_tuningTableSetup;

}  // namespace

// The order of the calls does not affect the result, because each insert finds its sorted place.
// If two lists held the same key, the earlier call's row would win and the later one be dropped
// without notice.
void TuningTable::Build() {
    AddCameraRows(*this);
    AddPlayerRows(*this);
    AddLevelRows(*this);
    AddSoundRows(*this);
    AddScoreRows(*this);
    AddDebugRows(*this);
}

// Static initialisers in other source files run in no fixed order relative to the set-up above, so
// they can't rely on finding the rows here.
TuningTable& GetTuningTable() { return g_tuningTable; }

// Callers must be ready for null, which is returned before the set-up object has run and again
// after its destructor.
TuningLoader* GetTuningLoader() { return g_tuningLoader; }
