/*
 * Turns a byte buffer into pairs of count and value and back; both directions check the room left
 * before they write and set the output size only on success.
 */
#include "engine/navigation/LayerPacker.h"

#include <DetourStatus.h>

namespace Engine {

// Each run is stored as a count (1..255) and the repeated byte.
int LayerPacker::maxCompressedSize(const int bufferSize) { return bufferSize * 2; }

// The bytes 7 7 7 4 become 3 7 1 4, and a run of 300 is split into 255 and 45. Bytes without
// repeats double in size, which is why maxCompressedSize allows twice the input.
dtStatus LayerPacker::compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                               const int maxCompressedSize, int* compressedSize) {
    int out = 0;
    for (int i = 0; i < bufferSize;) {
        unsigned char value = buffer[i];
        int run = 1;
        while (i + run < bufferSize && run < 255 && buffer[i + run] == value) ++run;
        if (out + 2 > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        compressed[out++] = static_cast<unsigned char>(run);
        compressed[out++] = value;
        i += run;
    }
    *compressedSize = out;
    return DT_SUCCESS;
}

dtStatus LayerPacker::decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                                 const int maxBufferSize, int* bufferSize) {
    if (compressedSize % 2 != 0) return DT_FAILURE | DT_INVALID_PARAM;
    int out = 0;
    for (int i = 0; i < compressedSize; i += 2) {
        int run = compressed[i];
        // A zero count is never written by compress, so it marks damaged data.
        if (run == 0 || out + run > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        for (int k = 0; k < run; ++k) buffer[out++] = compressed[i + 1];
    }
    *bufferSize = out;
    return DT_SUCCESS;
}

LayerPacker& LayerPacker::Shared() {
    static LayerPacker packer;
    return packer;
}

} // namespace Engine
