// The program's pseudo-random source: the classic C library generator, 15 bits wide.
// The host's rand() yields up to RAND_MAX (2^31 - 1 on glibc), which would push the noise far past 1.
#pragma once

#define RANDOM15_MAX 32767

// Next integer of the sequence, 0..RANDOM15_MAX. The sequence starts from seed 1 unless Seed_Random15
// starts it elsewhere.
int Random15(void);
// Starts the sequence again from seed, 0 to 4294967295: the same seed gives the same integers.
void Seed_Random15(unsigned long seed);
