// The program's pseudo-random source: the classic C library generator, 15 bits wide.
// The host's rand() yields up to RAND_MAX (2^31 - 1 on glibc), which would push the noise far past 1.
#pragma once

#define RANDOM15_MAX 32767

// Next integer of the sequence, 0..RANDOM15_MAX. The sequence starts from seed 1 and is never reseeded.
int Random15(void);
