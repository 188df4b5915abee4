#pragma once

// The one generator the drills share: integers 0..32767.
void SeedRandom(unsigned seed);
int NextRandom();
// Seeded from the low 15 bits of a time in seconds, then warmed up by as many draws as
// its low 8 bits say, plus ten.
void SeedRandomFromTime(long long seconds);
