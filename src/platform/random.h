#pragma once

// The one generator the drills share: integers 0..32767.
void SeedRandom(unsigned seed);
int NextRandom();
