#pragma once
// The game's tuned values: plain globals that the code using them reads
// directly, each starting at its compiled-in default. The tuning table
// (TuningTable.h) names every one of them by a key "Group - Name" and knows
// where "Gameplay/tune.data" holds its value; loading that file at the
// in-game screen's set-up replaces the values it holds. Code that runs
// before then sees the defaults.
//
// Lengths are world units (a beat of running covers LevelSpeedX of them),
// times are seconds unless a name says beats, volumes are 0 to 1.

#include <cstdint>

#include "engine/math/Vector4.h"

// The twelve values of a camera preset, in the order the file holds them.
struct CameraPresetTuning {
    float interpTime;  // seconds to blend from the previous preset
    float truckX;      // offset from the runner
    float truckY;
    float dolly;
    float orbPhi;  // orbit angles around the runner, degrees
    float orbTheta;
    float pan;  // degrees
    float tilt;
    float roll;
    float zoom;        // field of view, degrees
    float springMass;  // the follow spring
    float springDamp;
};

// The loop camera: four phase times in beats around the loop's preset. The
// preset's interpTime is no tuning row; the phase times stand for it.
struct LoopCameraTuning {
    bool posLock;
    float preInterp;
    float interpIn;
    float stall;
    float interpOut;
    CameraPresetTuning preset;
};

// The checkpoint camera: how long it holds, and its preset.
struct CheckpointCameraTuning {
    float duration;
    CameraPresetTuning preset;
};

// Three references to tuned floats, read together as a point.
struct TuningVector {
    const float& x;
    const float& y;
    const float& z;
};

// x, y and z of the referenced values, w 0; returns out.
Vector4& ReadTuningVector(Vector4& out, const TuningVector& vector);

namespace Tuning {

// Beats: distances ahead of the runner at which beats come into play.
extern float BeatsDistanceActivate;
extern float BeatsDistanceBlockDespawn;
extern float BeatsDistanceIdle;
extern float BeatsDistanceSpawn;
extern float BeatsMissThreshold;
extern float BeatsGoombaForgiveness;

// Camera: the follow rig; its offsets and spring are also the defaults of
// most camera presets.
extern float CameraFollowCoeff;
extern float CameraFollowMass;
extern int32_t CameraInvertUp;
extern float CameraMgXTarget;
extern float CameraMgYCenterRange;
extern float CameraMgYTarget;
extern float CameraOffsetX;
extern float CameraOffsetY;
extern float CameraOffsetZ;

// Cannon: the end-of-level cannon; angles in degrees.
extern float CannonAngleMax;
extern float CannonAngleMin;
extern float CannonBeatsPerSweep;
extern bool CannonDebugAlways;
extern bool CannonDebugEnable;
extern float CannonDistPastEnd;
extern float CannonDistToTarget;
extern float CannonGravityCoeff;
extern float CannonMuzzleVelocity;

// Dance.
extern float DanceNumBeats;
extern int32_t DanceScoreBonus;  // points
extern bool DanceVariableLength;

// Debug switches; none of them is in the file.
extern bool DebugCollisionDraw;  // draws physics bodies and rails
extern bool DebugEnable;
extern bool DebugEnableMultiplayer;
extern bool DebugEnableReports;
extern bool DebugEnableGold;
extern bool DebugEnableRumble;
extern bool DebugEnableSafeFrame;
extern bool DebugFastBoot;
extern bool DebugInvincible;
extern bool DebugPerfectMode;  // flagged beats count a hit as a success
extern bool DebugPerfectModeAutoSkip;
extern bool DebugSkipMenu;  // the game starts in a level instead of the boot screen

// Fan lifts, per world kind.
extern float FanBossAcceleration;
extern float FanBossMaxHeight;
extern float FanQuibsAcceleration;
extern float FanQuibsMaxHeight;
extern float FanWrinsAcceleration;
extern float FanWrinsMaxHeight;

// FinalBoss: the spiral level of the last boss.
extern float FinalBossSpiralLoops;
extern float FinalBossSpiralRadius;
extern float FinalBossWorldOriginX;
extern float FinalBossWorldOriginY;
extern float FinalBossWorldOriginZ;

// Gravity: Normal in units per second squared, the others scale it.
extern float GravityGlideCoeff;
extern float GravityGoombaJump;
extern float GravityGoombaSuperJump;
extern float GravityNormal;
extern float GravitySuperJumpHigh;
extern float GravitySuperJumpLong;
extern float GravitySuperJumpLow;

extern bool LevelEndGotoNextLevel;

// Loops: sizes, timing windows and their points.
extern float Loop2xCirclePointsBase;
extern float Loop2xCirclePointsExp;
extern float Loop2xCircleRadius;
extern float Loop2xSquarePointsBase;
extern float Loop2xSquarePointsExp;
extern float Loop2xSquareSideLen;
extern bool LoopAutoEntry;
extern float LoopCircleDegreeWindow;
extern float LoopCirclePointsBase;
extern float LoopCirclePointsExp;
extern float LoopCircleRadius;
extern float LoopSquareFramesWindow;
extern float LoopSquarePointsBase;
extern float LoopSquarePointsExp;
extern float LoopSquareSideLen;

// Music: the volume of each mode's music layer.
extern float MusicHyperVolume;
extern float MusicMegaVolume;
extern float MusicSuperVolume;
extern float MusicUltraVolume;
extern float MusicXtraVolume;

// Player: take-off speeds in units per second, the start point, and the
// frames a runner may still jump after running off an edge.
extern float PlayerGoombaJumpVelY;
extern float PlayerGoombaSuperJumpVel;
extern float PlayerJumpVelocityY;
extern float PlayerSlideJumpVelocityY;
extern float PlayerStartX;
extern float PlayerStartY;
extern float PlayerStartZ;
extern float PlayerSuperJumpHighVelocityY;
extern float PlayerSuperJumpLongVelocityY;
extern float PlayerSuperJumpLowVelocityY;
extern float PlayerWileyECoyoteFrames;

// Rails.
extern float RailAttachDistAbovePos;
extern float RailBeatsToDropDown;
extern float RailBeatsToPullUp;
extern bool RailDumpToMel;
extern float RailTangentBoost;

// Rumble: magnitudes 0 to 1, durations in beats, the Frames values in seconds.
extern float RumbleBigDuration;
extern float RumbleBigMagnitude;
extern float RumbleFramesBlock;
extern float RumbleFramesCollision;
extern float RumbleFramesKick;
extern float RumbleFramesLand;
extern float RumbleRailMagnitude;
extern float RumbleSmallDuration;
extern float RumbleSmallMagnitude;

// Sound: volumes by category; Music and SFX are also the defaults of the
// options and of a new save.
extern float SoundAbilityVolume;
extern bool SoundAllowChording;
extern float SoundBonkVolume;
extern float SoundCheckptVolume;
extern bool SoundDisable;  // every effective volume 0
extern float SoundGoldVolume;
extern float SoundInvisibleVolume;
extern float SoundLoopVolume;
extern float SoundMasterVolume;
extern float SoundModeVolume;
extern float SoundMusicVolume;
extern float SoundSfxVolume;
extern float SoundSonicBoomVolume;
extern float SoundSuperJumpVolume;
extern float SoundVoiceVolume;

// Timing of the level being played; set for each level, not in the file.
extern float TimingFinishDelay;
extern float TimingLevelBpm;     // beats per minute
extern float TimingLevelSpeedX;  // run distance per beat
extern float TimingLevelSpeedY;

// Score: points per bonus and the score multiplier of each mode.
extern int32_t XScoreBonusAvoid;
extern int32_t XScoreBonusBlock;
extern int32_t XScoreBonusChallengeEnd;
extern int32_t XScoreBonusCheckpointSkip;
extern int32_t XScoreBonusDoor;
extern int32_t XScoreBonusDoubleLoop;
extern int32_t XScoreBonusGold;
extern int32_t XScoreBonusGoomba;
extern int32_t XScoreBonusGrindPerSec;
extern int32_t XScoreBonusKey;
extern int32_t XScoreBonusLoop;
extern int32_t XScoreBonusModeUp;
extern int32_t XScoreBonusPerfect;
extern int32_t XScoreBonusPerfectPlus;
extern int32_t XScoreBonusSlide;
extern int32_t XScoreBonusSpeedBoost;
extern int32_t XScoreBonusSuperJump;
extern int32_t XScoreBonusTreasure;
extern int32_t XScoreMultiplierExtra;
extern int32_t XScoreMultiplierHyper;
extern int32_t XScoreMultiplierMega;
extern int32_t XScoreMultiplierNether;
extern int32_t XScoreMultiplierSuper;
extern int32_t XScoreMultiplierUltra;

// Collision boxes of the runner's poses: size and offset from his position.
extern float YCollisionHangHeight;
extern float YCollisionHangOffsetX;
extern float YCollisionHangOffsetY;
extern float YCollisionHangWidth;
extern float YCollisionJumpHeight;
extern float YCollisionJumpOffsetX;
extern float YCollisionJumpOffsetY;
extern float YCollisionJumpWidth;
extern float YCollisionRunHeight;
extern float YCollisionRunOffsetX;
extern float YCollisionRunOffsetY;
extern float YCollisionRunWidth;
extern float YCollisionSlideHeight;
extern float YCollisionSlideOffsetX;
extern float YCollisionSlideOffsetY;
extern float YCollisionSlideWidth;
extern float YCollisionTuckHeight;
extern float YCollisionTuckOffsetX;
extern float YCollisionTuckOffsetY;
extern float YCollisionTuckWidth;

// Camera presets of the camera states.
extern CameraPresetTuning ZCameraStart;
extern CameraPresetTuning ZCameraRunIn;
extern CameraPresetTuning ZCameraRun;
extern CameraPresetTuning ZCameraJump;
extern CameraPresetTuning ZCameraSlide;
extern LoopCameraTuning ZCameraLoop;
extern LoopCameraTuning ZCameraLoop2x;
extern CameraPresetTuning ZCameraTransport;
extern CameraPresetTuning ZCameraBonk;
extern CheckpointCameraTuning ZCameraCheckPt;
extern CameraPresetTuning ZCameraEnd;
extern CameraPresetTuning ZCameraCannonAim;
extern CameraPresetTuning ZCameraCannonShot;
extern CameraPresetTuning ZCameraRailRun;
extern CameraPresetTuning ZCameraRailHang;
extern CameraPresetTuning ZCameraFan;
// The level map camera; its interpTime is no tuning row.
extern CameraPresetTuning ZzCameraLevelMap;

// The final boss's world origin.
extern const TuningVector FinalBossWorldOrigin;

}  // namespace Tuning
