// What the JPEG and the BMP writer promise alike: nothing written for a picture without pixels,
// the same refusals of pictures they cannot read, and a sink's failure reaching the caller.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "system/exception.h"
#include "system/file_stream.h"
#include "save/bmp_writer.h"
#include "save/jpeg_writer.h"
#include "tests/save/recording_sink.h"
#include "tests/save/test_pictures.h"
#include "tests/system/scratch_folder.h"

#if !defined(_WIN32)
#include "tests/save/file_size_limit.h"
#endif

namespace quirtle {
namespace {

using namespace fixture;

// Gives the writer call a type of its own, because a typed suite is parameterised by types and not
// by functions. The tests reach the call as TypeParam::Save; kExtension only matters where a real
// file is written.
struct JpegWriter {
    static constexpr const char* kExtension = ".jpg";
    static void Save(const PixelView& picture, ByteSink& out) { SaveJpeg(picture, out); }
};

// Must offer the same two members, with the same signature, as JpegWriter, since the test bodies
// are compiled against either.
struct BmpWriter {
    static constexpr const char* kExtension = ".bmp";
    static void Save(const PixelView& picture, ByteSink& out) { SaveBmp(picture, out); }
};

template <typename Writer>
class PictureWriterTest : public ::testing::Test {};

using Writers = ::testing::Types<JpegWriter, BmpWriter>;
// Instantiates each TYPED_TEST below once per type in Writers, so another writer needs only a
// struct like those above and an entry in that list.
TYPED_TEST_SUITE(PictureWriterTest, Writers);

// Takes the first `capacity` bytes, then fails as a full disk does.
class FailingSink : public RecordingSink {
  public:
    explicit FailingSink(size_t capacity) : capacity_(capacity) {}
    void Write(const void* data, size_t count) override {
        // The check runs before anything is stored, so a write that does not fit is refused whole:
        // with a capacity of 20 and 18 bytes held, a write of 4 throws and the buffer stays at 18,
        // while a write of 2 still passes.
        if (buffer.size() + count > capacity_)
            throw EWriteError();
        RecordingSink::Write(data, count);
    }

  private:
    size_t capacity_;
};

TYPED_TEST(PictureWriterTest, APictureWithoutPixelsWritesNothingAtAnyDepth) {
    struct Size {
        int32_t width, height;
    };
    for (const int depth : {1, 4, 8, 16, 24, 32}) {
        for (const Size size : {Size{0, 0}, Size{0, 7}, Size{7, 0}}) {
            SCOPED_TRACE(std::to_string(depth) + " bits, " + std::to_string(size.width) + "x" +
                         std::to_string(size.height));
            // Only the size and depth are set, so the writer has to settle the matter from the
            // zero dimension; an exception here would fail the test.
            PixelView empty;
            empty.width = size.width;
            empty.height = size.height;
            empty.bitsPerPixel = depth;
            RecordingSink sink;
            TypeParam::Save(empty, sink);
            // Stricter than an empty buffer: the sink records a Write of zero bytes as well.
            EXPECT_TRUE(sink.writes.empty());
        }
    }
}

TYPED_TEST(PictureWriterTest, PicturesItCannotReadAreRefusedBeforeWriting) {
    // Enough for every case below, the largest being 2 rows of 8 bytes.
    std::vector<uint8_t> pixels(64, 0x40);
    const std::string shortRows =
        "Invalid picture: its pixel rows are missing or shorter than its width";
    struct Case {
        int depth;
        int64_t stride;
        const uint8_t* pixels;
        std::string message;
    };
    // Each case has one fault only. The unsupported depths come with real pixels and ample
    // strides, and the null pointers with strides that do hold two pixels, so the message can be
    // pinned to its cause.
    const Case cases[] = {
        {0, 4, pixels.data(), "Unsupported pixel format: 0 bits per pixel"},
        {2, 4, pixels.data(), "Unsupported pixel format: 2 bits per pixel"},
        {12, 8, pixels.data(), "Unsupported pixel format: 12 bits per pixel"},
        {15, 8, pixels.data(), "Unsupported pixel format: 15 bits per pixel"},
        {16, 2, pixels.data(), shortRows},  // two pixels need 4 bytes a row
        {24, 4, pixels.data(), shortRows},  // and 6 here
        {8, 4, nullptr, shortRows},
        {32, 8, nullptr, shortRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.depth) + " bits, stride " + std::to_string(c.stride));
        PixelView view;
        view.width = 2;
        view.height = 2;
        view.bitsPerPixel = c.depth;
        view.stride = c.stride;
        view.pixels = c.pixels;
        RecordingSink sink;
        try {
            TypeParam::Save(view, sink);
            // Records the failure without throwing, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_TRUE(sink.writes.empty());
    }
}

TYPED_TEST(PictureWriterTest, ASinkThatFailsEndsTheSaveWithItsError) {
    // An odd width, so that BMP rows are padded and JPEG units are cut at the right edge.
    const OwnedPicture picture = Pack(ScreenLike(201, 63), 24);
    RecordingSink whole;
    TypeParam::Save(picture.view, whole);
    // Stops the test here if the file is too small: the limits below must all fall short of its
    // size, and size() - 1 would wrap round for an empty buffer.
    ASSERT_GT(whole.buffer.size(), 100u);
    // Fails on the first byte, soon after the start, and with just one byte missing, which catches
    // a writer that loses the error of its last write.
    for (const size_t capacity : {size_t{0}, size_t{20}, whole.buffer.size() - 1}) {
        SCOPED_TRACE("room for " + std::to_string(capacity) + " bytes");
        FailingSink sink(capacity);
        EXPECT_THROW(TypeParam::Save(picture.view, sink), EWriteError);
        EXPECT_LE(sink.buffer.size(), capacity);
        // What did reach the sink is the start of the file.
        EXPECT_EQ(sink.buffer,
                  std::vector<uint8_t>(whole.buffer.begin(),
                                       whole.buffer.begin() + long(sink.buffer.size())));
    }
}

#if !defined(_WIN32)  // the limit on file sizes is a POSIX facility
TYPED_TEST(PictureWriterTest, AFullDiskIsAStreamWriteErrorAndLeavesNoFile) {
    ScratchFolder folder("quirtle_writer");
    const std::string path = folder.PathOf(std::string("full") + TypeParam::kExtension);
    const OwnedPicture picture = Pack(ScreenLike(200, 120), 24);
    RecordingSink whole;
    TypeParam::Save(picture.view, whole);
    ASSERT_GT(whole.buffer.size(), 1000u);
    // Declared outside the block to outlive the limit. It stays empty if nothing is thrown, and
    // the comparison below then fails.
    std::string message;
    {
        // The limit is below the size asserted above, so the save cannot complete. The block ends
        // its lifetime before the results are checked.
        FileSizeLimit limit(1000);
        try {
            WriteNewFile(path, [&](ByteSink& out) { TypeParam::Save(picture.view, out); });
        } catch (const Exception& e) {
            message = e.Message();
        }
    }
    EXPECT_EQ(message, "Stream write error");
    EXPECT_FALSE(std::filesystem::exists(path));
}
#endif

}  // namespace
}  // namespace quirtle
