// Shared pieces of the audio tests. Depends on: vorbisenc (tone tracks), vorbisfile (decoding
// the reference), audio/ (shutting the registry between tests), platform/files.h (file I/O).
#include "tests/audio/audio_fixture.h"

#include <unistd.h>  // getcwd, chdir, getpid
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "audio/audio_device.h"
#include "audio/sound.h"
#include "platform/files.h"

namespace {
// Shifts instead of a memory copy give RIFF's low-byte-first order on any host: 0x1234 becomes 34
// 12.
void PutLe16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
void PutLe32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
}  // namespace

// Chunk ids are copied as given, so each must be four characters ("fmt " keeps its space) or
// everything behind it shifts.
std::vector<uint8_t> WaveBuild(const std::vector<WaveChunk>& chunks) {
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  for (const WaveChunk& chunk : chunks) {
    out.insert(out.end(), chunk.id.begin(), chunk.id.end());
    // A claimedSize other than all ones goes into the header unchecked, which lets a test declare
    // more or fewer bytes than the body holds.
    PutLe32(out, chunk.claimedSize == 0xFFFFFFFFu ? static_cast<uint32_t>(chunk.body.size())
                                                   : chunk.claimedSize);
    out.insert(out.end(), chunk.body.begin(), chunk.body.end());
  }
  // The total is known only now, so bytes 4 to 7 are patched last. It counts the bytes really
  // present after the first 8, whatever the chunks claim: one mono 16-bit frame makes 46 bytes,
  // hence 38.
  uint32_t riff = static_cast<uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
  return out;
}

std::vector<uint8_t> WaveFormatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                                    size_t bodyBytes) {
  std::vector<uint8_t> body;
  PutLe16(body, tag);
  PutLe16(body, channels);
  PutLe32(body, rate);
  PutLe32(body, 12345);  // average rate and alignment: the reader works them out again
  PutLe16(body, 7);
  PutLe16(body, bits);
  while (body.size() < bodyBytes) body.push_back(0xAB);
  // The fields above take 16 bytes. A bodyBytes of 18 has gained two filler bytes by now; a value
  // under 16 is where this line matters, cutting the body short.
  body.resize(bodyBytes);
  return body;
}

std::vector<uint8_t> WaveConstant(int16_t value, int frames, int channels, int rate) {
  std::vector<uint8_t> data;
  // The cast keeps the two's complement bits: -700 becomes 0xFD44, stored as 44 FD.
  for (int i = 0; i < frames * channels; ++i) PutLe16(data, static_cast<uint16_t>(value));
  return WaveBuild({{"fmt ", WaveFormatBody(1, static_cast<uint16_t>(channels), static_cast<uint32_t>(rate), 16)},
                    {"data", data}});
}

// Encodes in memory: three header packets first, then the tone in blocks of up to 1024 frames,
// each finished packet going through the Ogg stream into pages appended to the result.
std::vector<uint8_t> OggTone(double seconds, int rate, int channels) {
  vorbis_info info;
  vorbis_info_init(&info);
  vorbis_encode_init_vbr(&info, channels, rate, 0.4f);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1234);
  std::vector<uint8_t> out;
  auto writePage = [&](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  // Flushing before any audio is fed closes the header pages, since Vorbis wants the first audio
  // packet to begin on a fresh page.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

  const int total = static_cast<int>(seconds * rate);
  const int chunk = 1024;
  // The bound includes total so that one more pass runs with count 0. For 66150 frames that is 64
  // full blocks, one of 614, then the empty one.
  for (int done = 0; done <= total;) {
    int count = std::min(chunk, total - done);
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, count);
      for (int i = 0; i < count; ++i) {
        // Time comes from the absolute frame number, so the waves run on unbroken across block
        // borders.
        double t = static_cast<double>(done + i) / rate;
        // Two tones, so the signal is never near zero for more than a sample or two.
        for (int c = 0; c < channels; ++c) {
          // The amplitudes add up to 0.6 at most, below full scale. Adding c to the first phase
          // makes the channels differ.
          buffer[c][i] = static_cast<float>(0.35 * std::sin(2 * M_PI * 441.0 * t + c) +
                                            0.25 * std::sin(2 * M_PI * 97.0 * t + 1.0));
        }
      }
    }
    // A count of 0 tells the encoder that the input has ended, which releases its last blocks and
    // marks the end of the stream.
    vorbis_analysis_wrote(&dsp, count);
    done += count;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_flush(&stream, &page) != 0) writePage(page);  // small pages, so damage makes holes
      }
    }
    // With count 0 done no longer moves, so without this break the loop would never end.
    if (count == 0) break;
  }
  while (ogg_stream_flush(&stream, &page) != 0) writePage(page);
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

namespace {
// Borrows the file's bytes, which must outlive the decoder; at never passes their end.
struct MemoryReader {
  const std::vector<uint8_t>* bytes;
  size_t at;
};
// Follows fread's contract: a short count near the end, then 0, which the decoder takes as end of
// file.
size_t MemoryRead(void* to, size_t size, size_t count, void* source) {
  MemoryReader* reader = static_cast<MemoryReader*>(source);
  size_t want = size * count;
  size_t left = reader->bytes->size() - reader->at;
  size_t n = std::min(want, left);
  std::memcpy(to, reader->bytes->data() + reader->at, n);
  reader->at += n;
  return size == 0 ? 0 : n / size;
}
}  // namespace

std::vector<int16_t> OggDecodeAll(const std::vector<uint8_t>& file) {
  std::vector<int16_t> out;
  MemoryReader reader = {&file, 0};
  // Without seek and tell callbacks the decoder treats the source as a plain forward stream;
  // without close, ov_clear leaves the reader alone.
  ov_callbacks callbacks = {MemoryRead, nullptr, nullptr, nullptr};
  OggVorbis_File decoder;
  if (ov_open_callbacks(&reader, &decoder, nullptr, 0, callbacks) != 0) return out;
  char buffer[4096];
  int link = 0;
  for (;;) {
    // The arguments ask for little-endian, 2-byte, signed samples; the result is a number of
    // bytes, not samples.
    long got = ov_read(&decoder, buffer, sizeof buffer, 0, 2, 1, &link);
    if (got == 0) break;
    // A negative result reports a hole or damaged data; reading on keeps whatever decodes after
    // it.
    if (got < 0) continue;
    for (long i = 0; i + 1 < got; i += 2) {
      // The low byte goes through uint8_t because a signed char such as 0xF0 would be
      // sign-extended and overwrite the high byte.
      out.push_back(static_cast<int16_t>(static_cast<uint8_t>(buffer[i]) | (static_cast<uint8_t>(buffer[i + 1]) << 8)));
    }
  }
  ov_clear(&decoder);
  return out;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  return FileWriteAtomic(path.c_str(), bytes.data(), bytes.size());
}

std::vector<int16_t> ReadCapture(const std::string& path, int* rate) {
  std::vector<int16_t> samples;
  std::vector<uint8_t> bytes;
  // Fixed offsets are used below, for a 44-byte header: rate at 24, data size at 40, samples from
  // 44.
  if (!FileReadAll(path.c_str(), bytes) || bytes.size() < 44) return samples;
  auto le32 = [&](size_t at) {
    return static_cast<uint32_t>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                                 (static_cast<uint32_t>(bytes[at + 3]) << 24));
  };
  if (rate != nullptr) *rate = static_cast<int>(le32(24));
  uint32_t dataBytes = le32(40);
  // These checks fail the running test but do not stop the read, so the samples still come back
  // for comparison.
  EXPECT_EQ(dataBytes + 44, bytes.size()) << "capture header not finished";
  EXPECT_EQ(le32(4), bytes.size() - 8);
  for (size_t at = 44; at + 1 < bytes.size(); at += 2) {
    samples.push_back(static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8)));
  }
  return samples;
}

void AudioTest::SetUp() {
  char cwd[4096];
  previousFolder_ = getcwd(cwd, sizeof cwd) != nullptr ? cwd : ".";
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Suite, test name and process id keep tests running in parallel out of each other's folders.
  folder_ = std::string(VEXEL_BINARY_DIR) + "/tests/audio/scratch/" + info->test_suite_name() + "." +
            info->name() + "." + std::to_string(getpid());
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  // A failure here leaves only this function; a derived SetUp that called it carries on.
  ASSERT_EQ(0, chdir(folder_.c_str()));
  AudioSelectBackend(AudioBackend::kNull);
  AudioDeviceSetDuplicateLimit(-1);
}

void AudioTest::TearDown() {
  // Sound is shut down while the scratch folder still exists and is current.
  SoundShutdown();
  AudioSelectBackend(AudioBackend::kAuto);
  AudioDeviceSetDuplicateLimit(-1);
  // Leaving comes before deleting, or the process would stand in a removed folder and the next
  // getcwd would fail. A non-fatal failure lets the removal still run.
  if (chdir(previousFolder_.c_str()) != 0) ADD_FAILURE() << "could not go back to " << previousFolder_;
  std::filesystem::remove_all(folder_);
}

// The assertion returns from Put alone, so the calling test continues after a failed write.
void AudioTest::Put(const std::string& relativePath, const std::vector<uint8_t>& bytes) {
  ASSERT_TRUE(WriteBytes(folder_ + "/" + relativePath, bytes));
}
