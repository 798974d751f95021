// mrdb --batch --cases CASES.toml FILE...: every case run against every
// program, reported as TAP on standard output (or one JSON document with
// --json). The programs' console output never reaches standard output but
// as escaped diagnostics, so no program can write a verdict of its own.
//
//   1..4
//   ok 1 - work07.dbg: сумма 1..10
//   not ok 2 - work07.dbg: пустой ввод
//   #   A: ожидалось 37h, получено 36h
//   ...
//   # work07.dbg: пройдено 1 из 2
//
// A case is ok when its expectations are met and its run stopped by itself
// (or a stop= expectation names the stop it got). A program that does not
// load, or lacks a name a case uses, fails each of those cases with the
// reason, and the others go on.
#pragma once

#include <string>

#include "dbg/batch/batch_options.h"

// Exit status: 1 a program did not load, else 3 an expectation failed (or a
// case could not be set up), else 2 a run did not stop by itself, else 0. A
// case file or options error is 1 before anything runs.
int grade_by_cases(const BatchOptions& options, const std::string& input);
