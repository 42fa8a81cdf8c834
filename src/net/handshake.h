// handshake.h: whether two sides may play each other, from the Hello each sends.
#pragma once
#include <string>

#include "net/messages.h"

// handshake.cpp: the comparison of two Hello messages

// Empty when the two sides run the same thing; else the refusal naming the first difference,
// looked for in this order: the protocol version ("protocol version X here, Y there"), the engine
// version ("engine version A here, B there"), the content files by name in byte order ("content
// file NAME differs", "content file NAME only here", "content file NAME only there"), the fight's
// configuration ("configuration differs"). The seed is not compared: the host's is played.
// Both sides find the same difference whatever order their content lists come in, so the
// two messages name the same thing, with "here" and "there" swapped.
std::string hello_mismatch(const HelloMessage& local, const HelloMessage& remote);
