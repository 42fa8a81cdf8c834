// wav_writer.cpp: plain PCM WAV files.
#include "byte_writer.h"
#include "toolkit.h"

Bytes encode_wav(int bits, int channels, int rate, const Bytes& samples) {
    Bytes out;
    // The block alignment is the byte size of one frame across all channels. For example, 2
    // channels of 16 bits give 4.
    int block = channels * bits / 8;
    put_text(out, "RIFF");
    // The RIFF size counts everything after this field: 36 bytes of header, the data, and a pad
    // byte if the data length is odd. For example, 1001 data bytes give 1038.
    put_u32(out, static_cast<uint32_t>(36 + samples.size() + (samples.size() & 1)));
    put_text(out, "WAVE");
    put_text(out, "fmt ");
    put_u32(out, 16);
    put_u16(out, 1);  // PCM
    put_u16(out, static_cast<unsigned>(channels));
    put_u32(out, static_cast<uint32_t>(rate));
    // The byte rate is samples per second times block size. For example, 22050 Hz stereo 16-bit
    // gives 88200.
    put_u32(out, static_cast<uint32_t>(rate * block));
    put_u16(out, static_cast<unsigned>(block));
    put_u16(out, static_cast<unsigned>(bits));
    put_text(out, "data");
    put_u32(out, static_cast<uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    if (samples.size() & 1) put_u8(out, 0);  // chunks are padded to an even size
    return out;
}

Bytes encode_wav16(int channels, int rate, const std::vector<int16_t>& samples) {
    Bytes data;
    data.reserve(samples.size() * 2);
    // The cast keeps each signed sample's two's-complement bits, so put_u16 writes them unchanged.
    for (int16_t s : samples) put_u16(data, static_cast<uint16_t>(s));
    return encode_wav(16, channels, rate, data);
}
