#!/usr/bin/env python3
# Writes ima_vectors.h: IMA ADPCM code and the PCM that Python's own decoder
# (audioop, Python 3.12 or older) makes of it. Run by hand; the test suite
# only reads the header.
import audioop
import math
import random
import sys
import warnings

warnings.simplefilter("ignore")
rng = random.Random(1171)


def swap(data):
    # audioop reads the high nibble first; ours reads the low one first.
    return bytes(((x & 15) << 4) | (x >> 4) for x in data)


def low_codes(count, pool_low, pool_high):
    return bytes(rng.choice(pool_low) | (rng.choice(pool_high) << 4) for _ in range(count))


def decode(code, state=None):
    out, state = audioop.adpcm2lin(swap(code), 2, state)
    pcm = [int.from_bytes(out[i:i + 2], "little", signed=True) for i in range(0, len(out), 2)]
    return pcm, state


def array(name, typ, values, per):
    text = f"const {typ} {name}[] = {{\n"
    for i in range(0, len(values), per):
        text += "    " + ", ".join(str(v) for v in values[i:i + per]) + ",\n"
    return text + "};\n"


small = [0, 1, 2, 3, 8, 9, 10, 11]
# A: random codes, a climb into the top clamp, a fall into the bottom one,
# small codes that walk the step index down, random codes again.
a = (bytes(rng.randrange(256) for _ in range(64)) + bytes([0x77] * 40) + bytes([0xFF] * 48) +
     low_codes(60, small, small) + bytes(rng.randrange(256) for _ in range(24)))
b = bytes(rng.randrange(256) for _ in range(40))
c = low_codes(40, small + [4, 12, 5, 13], small + [6, 14])
chirp = [int(9000 * math.sin(i * i / 900.0) * min(1, i / 40)) for i in range(240)]
signal = b"".join(v.to_bytes(2, "little", signed=True) for v in chirp)
d = swap(audioop.lin2adpcm(signal, 2, None)[0])

out = sys.stdout
out.write("""// IMA ADPCM test vectors, made with an independent decoder: Python's
// audioop.adpcm2lin (16-bit output, start state predicted 0, index 0). That
// decoder takes the high nibble of each byte first, so every code byte was
// given to it with its nibbles swapped; the bytes below are in our order, low
// nibble first. CodeD was coded by audioop.lin2adpcm from ChirpD.
// tests/library/ima_vectors.py writes this file again.
#pragma once

#include <cstdint>

namespace ima_vectors {

""")
states = {}
for name, code in (("A", a), ("B", b), ("C", c)):
    pcm, states[name] = decode(code)
    out.write(array("Code" + name, "uint8_t", list(code), 16) + "\n")
    out.write(array("Pcm" + name, "int16_t", pcm, 12) + "\n")
    out.write(f"constexpr int32_t Predicted{name} = {states[name][0]};\n")
    out.write(f"constexpr int Index{name} = {states[name][1]};\n\n")
pcm, state = decode(b, states["A"])
out.write("// B decoded from the state that A ends in.\n")
out.write(array("PcmBAfterA", "int16_t", pcm, 12) + "\n")
out.write(f"constexpr int32_t PredictedBAfterA = {state[0]};\n")
out.write(f"constexpr int IndexBAfterA = {state[1]};\n\n")
pcm, state = decode(d)
out.write("// The chirp that audioop.lin2adpcm coded into CodeD.\n")
out.write(array("ChirpD", "int16_t", chirp, 12) + "\n")
out.write(array("CodeD", "uint8_t", list(d), 16) + "\n")
out.write(array("PcmD", "int16_t", pcm, 12) + "\n")
out.write(f"constexpr int32_t PredictedD = {state[0]};\n")
out.write(f"constexpr int IndexD = {state[1]};\n\n")
out.write("}  // namespace ima_vectors\n")
