#pragma once
// What each boss takes from the beat types of its level, one entry per type:
// the fields of the boss a beat sets or reads, and when. A beat reaches the
// boss through BossOfWorld, so a boss beat placed in a level without that
// world's boss does nothing boss-related. The distances and leads below are
// the ones the beats test against.
//
// CyberBoss (world 3):
//   74, 75  RegisterBeat when made; fireCue when 1.5 beats of travel remain
//           before the beat is GetCyberBossFireDistance() ahead of the runner.
//   77      RegisterBeat when made; fireCue as 74; struck when a blocked 77
//           reaches GetCyberBossRiderTarget (two beats after the block).
//   76      RegisterBeat when made; fireCue as 74; nothing when kicked.
//   78-81   RegisterBeat when made; above GetCyberBossTrackHeight() - 2 they
//           read position.x (idle GetCyberBossHomeDistance() -
//           GetCyberBossLaneStart() behind it) and set laneCue when they strike,
//           GetCyberBossLaneEnd() ahead of the runner.
//   82      RegisterBeat when made below GetCyberBossTrackHeight() (an anchor,
//           its group number 1..6 in word 1); at its spawn trigger, from
//           GetCyberBossTrackHeight() - 1 up, the pattern call: patternPhase,
//           patternIndex, AdvancePhase / StartPhase(2, 4), PickNextRiderPath,
//           GetCurrentPattern, NextPattern.
//   83      RegisterBeat when made.
// GearsBoss (world 4):
//   84, 85  shootRequest in the one frame in which the beat, closing on the
//           runner, is 12 units ahead plus half a beat's worth of one frame's
//           closing (so just before it is 12 ahead).
//   88      shootRequest as 84.
//   94      hit when kicked.
//   89      hit once, when the beat is within kGearsBossHitWindow of
//           position.x + kGearsBossHitOffset.
//
// SkyBoss (world 0):
//   61      shotReadyRequested with shotLane (its speed class: 0 below 23,
//           1 below 27, 2 from 27 units a second) and shotVariant (1 below
//           y 4.5, else 0) when a shot of 27 or more will reach the catch
//           line (the boss's x + 1.5) in 0.375 s; shotRequested with both as
//           it crosses the line, and AimShot there the first time.
//   62      diveRequested and velocity (the beat's, w 0) once, as it passes
//           the boss's x; struck when a player succeeds on it. Reads struck:
//           a beat passing the boss after a hit stops dead.
// WatersBoss (world 1):
//   64      railRequest 1 when it is a lead ((boss speed - its speed) x
//           22.5 / 60) plus 1 ahead of the boss, 2 at the boss's x, railVector
//           (its velocity) with each; struck when kicked.
//   65      sinkRequest (2 above y -12, else 1) half its width plus the lead
//           ahead of the boss.
//   67      surfaceRequested 8 ahead of the boss; SetWatersBossTargetOffset
//           when thrown, 4 ahead.
//   68      dipRequest (2 above y -12, else 1) a lead (by the run speed)
//           ahead of the boss; SetWatersBossTargetOffset when thrown, at the
//           boss's x.
//   69      fills the first free introBarrels slot when made; launchHeight
//           (the boss's y) when the boss reaches it.
// NatureBoss (world 2):
//   70      throwCue a lead ahead of the boss; PlaceKickEffect when thrown.
//   71      shotCue 2 and shotOrigin (its position) at the boss's x, once
//           while shotCue is not 2; struck when kicked.
//   72      attackCue once idle and 16 ahead of the runner.

// Beats of travel that a fired beat's cue leads its arrival by.
constexpr float kCyberBossFireCueLeadBeats = 1.5f;
// A blocked world-3 beat reaches the rider this many beats after the block.
constexpr float kCyberBossReturnBeats = 2.0f;

// The world-4 boss beats' distances ahead of the runner.
constexpr float kGearsBossShootDistance = 12.0f;
// Times one frame's closing distance and the seconds per beat.
constexpr float kGearsBossShootLeadBeats = 0.5f;

// Where a type-89 beat hits the world-4 boss: this far past its x, within the window.
constexpr float kGearsBossHitOffset = 1.5f;
constexpr float kGearsBossHitWindow = 0.1777778f;
