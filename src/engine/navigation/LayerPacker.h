#pragma once
// Packs tile layers by run length: heights, areas and edge flags of a layer come in long runs, so the
// baked file and the carving cache stay small without a general compressor. Inside the navigation layer
// only. Any thread; it keeps no state.

#include <DetourTileCacheBuilder.h>

namespace Engine {

class LayerPacker final : public dtTileCacheCompressor {
public:
    int maxCompressedSize(const int bufferSize) override;
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override;
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override;

    /// The one packer; it is stateless, so threads share it.
    static LayerPacker& Shared();
};

} // namespace Engine
