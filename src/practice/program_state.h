#pragma once

// The program's state is kept in the modules that own it, each with a reset of its own.
// These put all of it together: the start of the program and every test of the whole
// program use them, so that no list of resets is kept anywhere else.

// Every module's state back to its start-up values, the key positions built and the
// screens' hooks to the drills installed. Reads no file.
void ResetProgramState();
// What the start of the program reads and seeds: the records and their start stamps, the
// generator seeded from the start time, the key statistics.
void StartProgram();
