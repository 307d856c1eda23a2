#pragma once

// The program's own random numbers: a 15-bit linear congruential generator
// with one process-wide state. Used for the random bytes of scrambled files.
class Random {
public:
    // The first call in the process seeds the generator with the tick count;
    // later calls do nothing.
    static void Seed();
    // The next value, 0..32767.
    static int Next();

    // Tests only: forget the seeding so that Seed takes effect again.
    static void ResetForTests();
};
