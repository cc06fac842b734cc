// The 4-operator instruments' LFO: what the TX81Z's firmware writes into its chip for
// the voice's LFO speed, delay and amplitude depth, and what the chip makes of it.
#pragma once

namespace opalwing::synthesis {

// The speed register 0-255 the firmware writes for a speed 0-99. It rises steeply at
// the bottom and flattens at the top; the register is known at a few speeds (0 -> 0,
// 1 -> 31, 10 -> 148, 49 -> 223, 98 and 99 -> 255), and 41.4 + 46.6 ln(speed - 0.2)
// passes within half a step of each, which we take for the speeds between.
int FourOperatorLfoRegister(int speed);

// Hz of the chip's LFO for a speed 0-99. The chip reads the register as a 4.4
// floating-point step with an implied leading 1: each sample the LFO moves on
// (16 + low four bits) << (high four bits) of 2^30 a cycle, at 3.579545 MHz / 64.
// Register 0 is 0.0008 Hz (practically still), 255 is 52.9 Hz.
double FourOperatorLfoHz(int speed);

// Seconds from key on to the LFO's full depth for a delay 0-99, in the shape the LFO
// gives every delay (it holds back the first half of that time and fades in over the
// second): the time to half depth, 0.191 s * (2^(delay / 15.5) - 1), doubles every
// 15.5 steps less a constant; fitted to the instrument's 0.38 s at 25 and 5.1 s at 75
// (1.6 s at 50, 16 s at 99).
double FourOperatorLfoFullDepthSeconds(int delay);

// The share 0-1 of its sensitivity's full reach that an amplitude depth 0-99 gives.
// The firmware takes the depth through a logarithmic amount table: at sensitivity 3
// (95.6 dB at full) the tremolo's trough lies at (1 - depth / 99)^1.92 of its peak,
// 11.7 dB down at depth 50 and 40 dB at 90, and 99 reaches the whole 95.6 dB.
double FourOperatorAmpDepthShare(int depth);

}  // namespace opalwing::synthesis
