// ogg_writer.cpp: mono Ogg Vorbis through libvorbisenc. The stream serial is fixed, so the same
// samples give the same bytes on the same machine.
#include <algorithm>
#include <cstring>

#include <vorbis/vorbisenc.h>

#include "toolkit.h"

// Mono only; an empty result means the encoder refused the rate or quality.
Bytes encode_ogg_vorbis(int rate, const std::vector<float>& samples, float quality) {
    Bytes out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x56535452);
    auto put = [&](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, comments, codebooks;
    // The three header packets are flushed onto their own pages before any audio goes in.
    vorbis_analysis_headerout(&dsp, &comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) put(page);
    size_t at = 0;
    bool eos = false;
    while (!eos) {
        // An empty write after the last samples ends the stream.
        const size_t n = std::min<size_t>(4096, samples.size() - at);
        if (n > 0) std::memcpy(vorbis_analysis_buffer(&dsp, int(n))[0], samples.data() + at, n * sizeof(float));
        vorbis_analysis_wrote(&dsp, int(n));
        at += n;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                // Pages stop being written once the end-of-stream page is out, which also ends the
                // outer loop.
                while (!eos && ogg_stream_pageout(&stream, &page)) {
                    put(page);
                    eos = ogg_page_eos(&page) != 0;
                }
            }
        }
    }
    // Libogg and libvorbis state is released in the reverse order of its setup.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
