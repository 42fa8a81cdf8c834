// sound.h: sound playback: samples by group and number from the sound archives, the fighters'
// hit sounds and PlaySnd requests, the queue of sounds that start after a delay, and the log
// of every sample started (--sound-log).
#pragma once
#include <cstdint>
#include <list>
#include <string>

#include "assets/assets.h"
#include "fight/fight.h"  // SoundRequest; play_hit_sound and play_snd_request are declared there

// The common sounds (the fight HUD's common.snd): the F sounds of PlaySnd and every hit or guard
// sound not written with S. The fight HUD's loader sets it; while it is null they play nothing.
extern const SoundArchive* common_sound_archive;

// ---------------------------------------------------------------------------
// sound_play.cpp: starting samples, and the delayed-sound queue

constexpr int CentrePan = 128;
constexpr int NormalFrequency = 1000;  // play_sample's unit: 1000 is the sample's own rate

// A sound of an archive (menus, character select, announcements) at the base volume, centred,
// at its own rate, once. A null archive or a pair it lacks plays nothing.
void play_sound(const SoundArchive* archive, int32_t group, int32_t number);

// Appends a record that plays (archive, group, number) once its delay has run down.
void queue_sound(const SoundArchive* archive, int32_t group, int32_t number, int32_t delay);
// Once per unpaused fight tick, before the round logic: a record queued with delay n during a
// tick starts n + 1 ticks later.
void sound_queue_tick();

// ---------------------------------------------------------------------------
// sound_log.cpp: one line per sample started, for headless runs and tests

// Opens (truncating) the log; false with a reason when the file cannot be written.
bool open_sound_log(const std::string& path, std::string& error);
void close_sound_log();
bool sound_log_open();
// The name an archive goes by in the log: "common" for the common sounds, "p1" or "p2" for a
// fighter's own, a name given here for the others (the HUD's and the motif's), else "sounds".
void name_sound_archive(const SoundArchive* archive, const std::string& name);
std::string sound_archive_name(const SoundArchive* archive, const Player* owner);
// "TICK ARCHIVE GROUP NUMBER VOLUME PAN FREQUENCY LOOP", TICK being the logic tick (ticks_run).
void log_sample_start(const std::string& archive, int32_t group, int32_t number, int volume, int pan,
                      int frequency, int loop);
