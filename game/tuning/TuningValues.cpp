/*
 * Defines the storage and compiled-in defaults of the game's tuning globals, plus one helper that
 * reads three of them as a vector. The initialisers are constant expressions, so the values are in
 * place before the constructors of other global objects run, whatever the order of the source
 * files. Camera presets are built from a few shared constants, and each is then a separate
 * variable: writing one leaves the others and the follow rig alone. FinalBossWorldOrigin differs,
 * as it refers to its three floats and follows their changes.
 */
#include "game/tuning/TuningValues.h"

namespace {
// Defaults that camera presets copy. The copies are made from these
// constants, so they are fixed at build time: a later change of the camera
// rig's values does not reach the presets.
constexpr float kCameraFollowCoeff = 2.0f;
constexpr float kCameraFollowMass = 1.0f;
// An edit here shifts CameraOffsetX, kFollowPreset, ZCameraLoop and ZCameraCheckPt together.
// kRailPreset and ZCameraLoop2x write 5.5 themselves and stay where they are.
constexpr float kCameraOffsetX = 5.5f;
constexpr float kCameraOffsetY = 1.75f;
constexpr float kCameraOffsetZ = -14.0f;

// The preset most camera states start from.
constexpr CameraPresetTuning kFollowPreset = {2.0f, kCameraOffsetX, kCameraOffsetY, kCameraOffsetZ,    0.0f, 0.0f, 0.0f,
                                              0.0f, 0.0f,           55.0f,          kCameraFollowMass, 2.0f};
// In field order: blend 2 s, truck 5.5 and 2, dolly 17, five zero angles, zoom 38, mass 1, damping
// 2. The dolly is positive where the follow preset's is -14.
constexpr CameraPresetTuning kRailPreset = {2.0f, 5.5f, 2.0f, 17.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 38.0f, 1.0f, 2.0f};
// Empty braces zero all twelve fields, the field of view and the spring mass included.
constexpr CameraPresetTuning kCannonPreset = {};
}  // namespace

// The references are followed at the moment of the call, so out holds the floats' present values
// and does not track later changes.
Vector4& ReadTuningVector(Vector4& out, const TuningVector& vector) {
    out = Vector4(vector.x, vector.y, vector.z, 0.0f);
    return out;
}

namespace Tuning {

float BeatsDistanceActivate = 2.0f;
float BeatsDistanceBlockDespawn = 4.0f;
float BeatsDistanceIdle = 6.0f;
float BeatsDistanceSpawn = 6.0f;
float BeatsMissThreshold = 2.0f;
float BeatsGoombaForgiveness = 0.1f;

float CameraFollowCoeff = kCameraFollowCoeff;
float CameraFollowMass = kCameraFollowMass;
int32_t CameraInvertUp = 0;
float CameraMgXTarget = 3.0f;
float CameraMgYCenterRange = 4.5f;
float CameraMgYTarget = 0.7f;
float CameraOffsetX = kCameraOffsetX;
float CameraOffsetY = kCameraOffsetY;
float CameraOffsetZ = kCameraOffsetZ;

float CannonAngleMax = 90.0f;
float CannonAngleMin = 0.0f;
// At the default 160 beats per minute a beat lasts 60 / 160 = 0.375 s, so 4 beats are 1.5 s; a
// faster level shortens that.
float CannonBeatsPerSweep = 4.0f;
bool CannonDebugAlways = false;
bool CannonDebugEnable = true;
float CannonDistPastEnd = 48.0f;
float CannonDistToTarget = 32.0f;
float CannonGravityCoeff = 1.0f;
float CannonMuzzleVelocity = 85.3f;

float DanceNumBeats = 2.0f;
int32_t DanceScoreBonus = 1000;
bool DanceVariableLength = true;

// Loading the tuning file leaves these switches alone, so each keeps the value compiled here until
// code assigns another.
bool DebugCollisionDraw = false;
bool DebugEnable = false;
bool DebugEnableMultiplayer = true;
bool DebugEnableReports = true;
bool DebugEnableGold = true;
bool DebugEnableRumble = true;
bool DebugEnableSafeFrame = false;
bool DebugFastBoot = false;
bool DebugInvincible = false;
bool DebugPerfectMode = false;
bool DebugPerfectModeAutoSkip = false;
bool DebugSkipMenu = false;

float FanBossAcceleration = 90.0f;
float FanBossMaxHeight = 6.0f;
float FanQuibsAcceleration = 150.0f;
float FanQuibsMaxHeight = 9.0f;
float FanWrinsAcceleration = 50.0f;
float FanWrinsMaxHeight = 5.0f;

float FinalBossSpiralLoops = 7.0f;
float FinalBossSpiralRadius = 42.0f;
float FinalBossWorldOriginX = 0.0f;
float FinalBossWorldOriginY = 0.0f;
float FinalBossWorldOriginZ = 42.0f;

float GravityGlideCoeff = 0.8333333f;
float GravityGoombaJump = 1.0f;
float GravityGoombaSuperJump = 0.2f;
// Fits the take-off speed and the tempo: under this pull alone a jump at 16 units per second
// climbs 16 * 16 / (2 * 85.333) = 1.5 units and is back at its starting height after 2 * 16 /
// 85.333 = 0.375 s, one beat at 160 beats per minute. Changing one of the three breaks that match.
float GravityNormal = 85.333336f;
float GravitySuperJumpHigh = 0.2f;
float GravitySuperJumpLong = 0.2f;
float GravitySuperJumpLow = 0.2f;

bool LevelEndGotoNextLevel = true;

float Loop2xCirclePointsBase = 1000.0f;
float Loop2xCirclePointsExp = 1.041f;
float Loop2xCircleRadius = 2.0f;
float Loop2xSquarePointsBase = 1000.0f;
float Loop2xSquarePointsExp = 1.5f;
float Loop2xSquareSideLen = 3.0f;
bool LoopAutoEntry = true;
float LoopCircleDegreeWindow = 30.0f;
float LoopCirclePointsBase = 1000.0f;
float LoopCirclePointsExp = 1.041f;
float LoopCircleRadius = 3.0f;
float LoopSquareFramesWindow = 8.0f;
float LoopSquarePointsBase = 1000.0f;
float LoopSquarePointsExp = 2.0f;
float LoopSquareSideLen = 4.0f;

float MusicHyperVolume = 1.0f;
float MusicMegaVolume = 1.0f;
float MusicSuperVolume = 1.0f;
float MusicUltraVolume = 1.0f;
float MusicXtraVolume = 1.0f;

float PlayerGoombaJumpVelY = 16.0f;
float PlayerGoombaSuperJumpVel = 16.0f;
float PlayerJumpVelocityY = 16.0f;
float PlayerSlideJumpVelocityY = 17.5f;
float PlayerStartX = 2.0f;
float PlayerStartY = 5.0f;
float PlayerStartZ = 0.0f;
float PlayerSuperJumpHighVelocityY = 60.0f;
float PlayerSuperJumpLongVelocityY = 60.0f;
float PlayerSuperJumpLowVelocityY = 40.0f;
float PlayerWileyECoyoteFrames = 2.0f;

float RailAttachDistAbovePos = 1.75f;
// A quarter beat is about 0.094 s at 160 beats per minute.
float RailBeatsToDropDown = 0.25f;
float RailBeatsToPullUp = 0.25f;
bool RailDumpToMel = false;
float RailTangentBoost = 30.0f;

float RumbleBigDuration = 2.0f;
float RumbleBigMagnitude = 0.8f;
float RumbleFramesBlock = 0.075f;
float RumbleFramesCollision = 0.1f;
float RumbleFramesKick = 0.075f;
float RumbleFramesLand = 0.05f;
float RumbleRailMagnitude = 0.3f;
float RumbleSmallDuration = 1.0f;
float RumbleSmallMagnitude = 0.4f;

float SoundAbilityVolume = 1.0f;
bool SoundAllowChording = true;
float SoundBonkVolume = 1.0f;
float SoundCheckptVolume = 1.0f;
bool SoundDisable = false;
float SoundGoldVolume = 1.0f;
float SoundInvisibleVolume = 1.0f;
float SoundLoopVolume = 1.0f;
float SoundMasterVolume = 0.707f;
float SoundModeVolume = 1.0f;
float SoundMusicVolume = 1.0f;
float SoundSfxVolume = 1.0f;
float SoundSonicBoomVolume = 1.0f;
float SoundSuperJumpVolume = 1.0f;
float SoundVoiceVolume = 1.0f;

float TimingFinishDelay = 6.0f;
float TimingLevelBpm = 160.0f;
// Distance is per beat, so the tempo sets the real speed: 4 units in 0.375 s is about 10.7 units
// per second at 160 beats per minute.
float TimingLevelSpeedX = 4.0f;
float TimingLevelSpeedY = 0.0f;

int32_t XScoreBonusAvoid = 100;
int32_t XScoreBonusBlock = 4000;
int32_t XScoreBonusChallengeEnd = 1000000;
int32_t XScoreBonusCheckpointSkip = 200000;
int32_t XScoreBonusDoor = 30000;
int32_t XScoreBonusDoubleLoop = 7500;
int32_t XScoreBonusGold = 10000;
int32_t XScoreBonusGoomba = 2000;
int32_t XScoreBonusGrindPerSec = 1000;
int32_t XScoreBonusKey = 15000;
int32_t XScoreBonusLoop = 6000;
int32_t XScoreBonusModeUp = 50000;
// Scores are 32-bit: 2000000 times the largest multiplier, 100, is 200000000, within the limit of
// about 2147 million. Larger tuned values have to keep such products below it.
int32_t XScoreBonusPerfect = 2000000;
int32_t XScoreBonusPerfectPlus = 2000000;
int32_t XScoreBonusSlide = 200;
int32_t XScoreBonusSpeedBoost = 3000;
int32_t XScoreBonusSuperJump = 3000;
int32_t XScoreBonusTreasure = 2000000;
int32_t XScoreMultiplierExtra = 100;
int32_t XScoreMultiplierHyper = 1;
int32_t XScoreMultiplierMega = 10;
int32_t XScoreMultiplierNether = 1;
int32_t XScoreMultiplierSuper = 20;
int32_t XScoreMultiplierUltra = 50;

float YCollisionHangHeight = 1.4f;
float YCollisionHangOffsetX = 0.25f;
float YCollisionHangOffsetY = 0.75f;
float YCollisionHangWidth = 0.5f;
float YCollisionJumpHeight = 1.0f;
float YCollisionJumpOffsetX = 0.25f;
float YCollisionJumpOffsetY = 1.0f;
float YCollisionJumpWidth = 0.5f;
float YCollisionRunHeight = 1.0f;
float YCollisionRunOffsetX = 0.25f;
float YCollisionRunOffsetY = 1.0f;
float YCollisionRunWidth = 0.5f;
// The slide and tuck boxes have a y offset of half their height (0.225 for 0.45, 0.375 for 0.75).
// The offset is a value of its own, so a new height does not move it.
float YCollisionSlideHeight = 0.45f;
float YCollisionSlideOffsetX = 0.25f;
float YCollisionSlideOffsetY = 0.225f;
float YCollisionSlideWidth = 0.5f;
float YCollisionTuckHeight = 0.75f;
float YCollisionTuckOffsetX = 0.25f;
float YCollisionTuckOffsetY = 0.375f;
float YCollisionTuckWidth = 0.5f;

CameraPresetTuning ZCameraStart = kFollowPreset;
CameraPresetTuning ZCameraRunIn = kFollowPreset;
CameraPresetTuning ZCameraRun = kFollowPreset;
CameraPresetTuning ZCameraJump = kFollowPreset;
CameraPresetTuning ZCameraSlide = kFollowPreset;
// The phases add up to 0.5 + 1 + 1.5 + 1 = 4 beats. The preset's leading 0 fills interpTime, which
// the phases replace.
LoopCameraTuning ZCameraLoop = {true,
                                0.5f,
                                1.0f,
                                1.5f,
                                1.0f,
                                {0.0f, kCameraOffsetX, kCameraOffsetY, kCameraOffsetZ, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 55.0f, kCameraFollowMass, 2.0f}};
// Same four beats as ZCameraLoop, but without the position lock and with its own offsets and a 38
// degree view, so the rig constants do not reach it except for the spring mass.
LoopCameraTuning ZCameraLoop2x = {
    false, 0.5f, 1.0f,
    1.5f,  1.0f, {0.0f, 5.5f, 3.0f, 22.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 38.0f, kCameraFollowMass, 2.0f}};
CameraPresetTuning ZCameraTransport = kFollowPreset;
CameraPresetTuning ZCameraBonk = kFollowPreset;
// The checkpoint camera looks from the other side: its dolly is the rig's, negated.
CheckpointCameraTuning ZCameraCheckPt = {6.0f,
                                         {2.0f, kCameraOffsetX, kCameraOffsetY, -kCameraOffsetZ, 0.0f, 0.0f, 0.0f, 0.0f,
                                          0.0f, 55.0f, kCameraFollowMass, 2.0f}};
CameraPresetTuning ZCameraEnd = kFollowPreset;
CameraPresetTuning ZCameraCannonAim = kCannonPreset;
CameraPresetTuning ZCameraCannonShot = kCannonPreset;
CameraPresetTuning ZCameraRailRun = kRailPreset;
CameraPresetTuning ZCameraRailHang = kRailPreset;
CameraPresetTuning ZCameraFan = kRailPreset;
// The one preset that takes its damping from kCameraFollowCoeff; the follow, rail, loop and
// checkpoint presets write 2.0 themselves.
CameraPresetTuning ZzCameraLevelMap = {
    0.0f, 0.0f, 0.0f, 20.0f, 40.0f, 0.0f, 0.0f, 0.0f, 0.0f, 38.0f, kCameraFollowMass, kCameraFollowCoeff};

// Binds references and copies no numbers, so ReadTuningVector sees a changed origin. The extern
// declaration in the header is what gives this const object external linkage.
const TuningVector FinalBossWorldOrigin = {FinalBossWorldOriginX, FinalBossWorldOriginY, FinalBossWorldOriginZ};

}  // namespace Tuning
