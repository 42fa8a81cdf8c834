// screen_run.h: the motif's screens driven as a player goes through them, for the motif and
// roster harnesses.
#pragma once
#include <cstdint>

#include "sample_content.h"

// Once: the scene and frame buffers, both sides' key maps, and beside the data folder the files
// a motif and a roster name: a motif archive and sounds in data/, Sparro in chars/sparro/, a
// stage with its archive in stages/.
void prepare_screens();

// The title menu, the select screen and the versus screen as in the arcade: initialised, then
// ticked and drawn while keys drawn from seed are held. Reads the global Motif and Roster.
void run_screens(uint32_t seed);

// The bytes of a file of the shipped content or the fixtures, written into the scratch folder.
void copy_source_file(const char* source, const char* target);
