#include "png/chunk_idat.h"

#include "png/chunk_ihdr.h"
#include "png/image_data_encoder.h"
#include "png/png_object.h"

namespace quirtle {

void TChunkIDAT::WriteTo(ByteSink& sink) {
    const TPNGObject& image = Image();
    ImageDataEncoder encoder(HeaderOfImage(), image.FilterChoice(), image.DeflateLevel(),
                             image.IdatPayloadLimit(), image.InterlaceChoice(),
                             image.DeflatePieceBytes());
    if (image.PixelsConsumedByWrite()) {
        encoder.WriteConsuming(sink, HeaderOfImage().TakePixelStorage());
    } else {
        encoder.Write(sink);
    }
}

}  // namespace quirtle
