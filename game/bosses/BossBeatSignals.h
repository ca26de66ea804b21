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
// GearsBoss (world 4):
//   84, 85  shootRequest in the one frame in which the beat, closing on the
//           runner, is 12 units ahead plus half a beat's worth of one frame's
//           closing (so just before it is 12 ahead).
//   88      shootRequest as 84.
//   94      hit when kicked.

// Beats of travel that a fired beat's cue leads its arrival by.
constexpr float kCyberBossFireCueLeadBeats = 1.5f;
// A blocked world-3 beat reaches the rider this many beats after the block.
constexpr float kCyberBossReturnBeats = 2.0f;

// The world-4 boss beats' distances ahead of the runner.
constexpr float kGearsBossShootDistance = 12.0f;
// Times one frame's closing distance and the seconds per beat.
constexpr float kGearsBossShootLeadBeats = 0.5f;
