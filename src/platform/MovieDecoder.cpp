#include "platform/MovieDecoder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace qw {

namespace {

constexpr int kIoBufferSize = 32 * 1024;
// Packets waiting for one stream while the other is read ahead; past this the oldest are dropped, so a
// badly interleaved file cannot fill the memory.
constexpr int64_t kMaxQueuedBytes = 32 * 1024 * 1024;
// Decode failures in a row after which a stream is taken as ended.
constexpr int kMaxDecodeErrors = 64;
// The most sound one DecodeAudio call appends.
constexpr int64_t kMaxAudioChunkMs = 4000;
// Pictures larger than this are damage, not a movie.
constexpr int32_t kMaxPictureSide = 8192;
constexpr int32_t kMaxChannels = 64;

// The library reports every damaged packet on standard error; a game shows movies, not their repairs.
void QuietLibraryLog() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

std::string LibraryText(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  if (av_strerror(error, text, sizeof text) < 0) {
    return "Error number " + std::to_string(error);
  }
  return text;
}

// The bytes of a movie, read only through FFmpeg's custom I/O. Every movie gets a read budget of a few
// times its size: a demuxer that seeks back over and over on damaged data then simply reaches the end.
class TMovieInput {
 public:
  virtual ~TMovieInput() = default;
  virtual int Read(uint8_t* buffer, int count) = 0;
  virtual int64_t Seek(int64_t offset) = 0;  // absolute; -1 on failure
  virtual int64_t Size() const = 0;
  virtual int64_t Position() const = 0;

  int ReadWithBudget(uint8_t* buffer, int count) {
    if (FBudget <= 0) {
      return AVERROR_EOF;
    }
    if (FDeadline != nullptr && std::chrono::steady_clock::now() > *FDeadline) {
      return AVERROR_EXIT;
    }
    if (FProbeBytesLeft == 0) {
      return AVERROR_EOF;
    }
    if (FProbeBytesLeft > 0) {
      count = static_cast<int>(std::min<int64_t>(count, FProbeBytesLeft));
    }
    const int got = Read(buffer, count);
    if (got <= 0) {
      return got < 0 ? AVERROR(EIO) : AVERROR_EOF;
    }
    FBudget -= got;
    if (FProbeBytesLeft > 0) {
      FProbeBytesLeft -= got;
    }
    return got;
  }
  void SetBudget(int64_t budget) { FBudget = budget; }
  // Past this time (while it is set) every read fails: the probe's deadline.
  void SetDeadline(const std::chrono::steady_clock::time_point* deadline) { FDeadline = deadline; }
  // The bytes the probe may read (-1: no limit, after the probe); a demuxer that searches a long run of
  // damage for its next packet then finds the end instead.
  void SetProbeBytes(int64_t bytes) { FProbeBytesLeft = bytes; }

 private:
  int64_t FBudget = 0;
  int64_t FProbeBytesLeft = -1;
  const std::chrono::steady_clock::time_point* FDeadline = nullptr;
};

class TFileInput : public TMovieInput {
 public:
  TFileInput(int fd, int64_t size) : FFd(fd), FSize(size) {}
  ~TFileInput() override { ::close(FFd); }
  int Read(uint8_t* buffer, int count) override {
    for (;;) {
      const ssize_t got = ::read(FFd, buffer, static_cast<size_t>(count));
      if (got < 0 && errno == EINTR) {
        continue;
      }
      if (got > 0) {
        FPosition += got;
      }
      return static_cast<int>(got);
    }
  }
  int64_t Seek(int64_t offset) override {
    const off_t at = ::lseek(FFd, static_cast<off_t>(offset), SEEK_SET);
    if (at < 0) {
      return -1;
    }
    FPosition = at;
    return at;
  }
  int64_t Size() const override { return FSize; }
  int64_t Position() const override { return FPosition; }

 private:
  int FFd;
  int64_t FSize;
  int64_t FPosition = 0;
};

class TMemoryInput : public TMovieInput {
 public:
  explicit TMemoryInput(std::vector<uint8_t> bytes) : FBytes(std::move(bytes)) {}
  int Read(uint8_t* buffer, int count) override {
    const int64_t left = Size() - FPosition;
    const int got = static_cast<int>(std::min<int64_t>(count, std::max<int64_t>(left, 0)));
    if (got > 0) {
      std::memcpy(buffer, FBytes.data() + FPosition, static_cast<size_t>(got));
      FPosition += got;
    }
    return got;
  }
  int64_t Seek(int64_t offset) override {
    if (offset < 0) {
      return -1;
    }
    FPosition = offset;
    return offset;
  }
  int64_t Size() const override { return static_cast<int64_t>(FBytes.size()); }
  int64_t Position() const override { return FPosition; }

 private:
  std::vector<uint8_t> FBytes;
  int64_t FPosition = 0;
};

int ReadPacketCallback(void* opaque, uint8_t* buffer, int count) {
  return static_cast<TMovieInput*>(opaque)->ReadWithBudget(buffer, count);
}

int64_t SeekCallback(void* opaque, int64_t offset, int whence) {
  auto& input = *static_cast<TMovieInput*>(opaque);
  switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
      return input.Size();
    case SEEK_SET:
      return input.Seek(offset);
    case SEEK_CUR:
      return input.Seek(input.Position() + offset);
    case SEEK_END:
      return input.Seek(input.Size() + offset);
    default:
      return -1;
  }
}

// A container may ask to open further files or addresses (playlists, references); none is ever opened.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
  return AVERROR(EPERM);
}

// Opens a regular file for reading without following it into a device or a pipe: O_NONBLOCK keeps the
// open of a FIFO from waiting for a writer, and the type is checked on the open descriptor itself.
std::unique_ptr<TMovieInput> OpenRegularFile(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) {
    throw EMovieError(mfFile, "open", LibraryText(AVERROR(ENOENT)));
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    throw EMovieError(mfFile, "open", LibraryText(AVERROR(errno)));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw EMovieError(mfFile, "open", "Not a regular file");
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) {
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  if (info.st_size > TMovieDecoder::kMaxFileBytes) {
    ::close(fd);
    throw EMovieError(mfFile, "open", "File too large");
  }
  return std::make_unique<TFileInput>(fd, static_cast<int64_t>(info.st_size));
}

// Ends a probe that runs past its deadline (opaque: the deadline, a steady-clock time point).
int ProbeInterrupt(void* opaque) {
  const auto& deadline = *static_cast<const std::chrono::steady_clock::time_point*>(opaque);
  return std::chrono::steady_clock::now() > deadline ? 1 : 0;
}

struct TPacketQueue {
  std::deque<AVPacket*> Packets;
  int64_t Bytes = 0;

  ~TPacketQueue() { Clear(); }
  void Push(AVPacket* packet) {
    Packets.push_back(packet);
    Bytes += packet->size;
    while (Bytes > kMaxQueuedBytes && Packets.size() > 1) {
      AVPacket* oldest = Pop();
      av_packet_free(&oldest);
    }
  }
  AVPacket* Pop() {
    AVPacket* packet = Packets.front();
    Packets.pop_front();
    Bytes -= packet->size;
    return packet;
  }
  void Clear() {
    while (!Packets.empty()) {
      AVPacket* packet = Pop();
      av_packet_free(&packet);
    }
  }
};

struct TCodecDeleter {
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct TFrameDeleter {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct TSwsDeleter {
  void operator()(SwsContext* sws) const { sws_freeContext(sws); }
};
struct TSwrDeleter {
  void operator()(SwrContext* swr) const { swr_free(&swr); }
};
// The container and its I/O context, released in this order also when opening fails half-way.
struct TContainer {
  AVIOContext* Io = nullptr;
  AVFormatContext* Format = nullptr;
  ~TContainer() {
    if (Format != nullptr) {
      avformat_close_input(&Format);
    }
    if (Io != nullptr) {
      av_freep(&Io->buffer);
      avio_context_free(&Io);
    }
  }
};

using TCodecPtr = std::unique_ptr<AVCodecContext, TCodecDeleter>;
using TFramePtr = std::unique_ptr<AVFrame, TFrameDeleter>;

TFramePtr NewFrame() {
  TFramePtr frame(av_frame_alloc());
  if (!frame) {
    throw std::bad_alloc();
  }
  return frame;
}

}  // namespace

// One decoded stream: its decoder, its packets, and whether it has ended.
struct TMovieStream {
  int Index = -1;
  AVStream* Stream = nullptr;
  TCodecPtr Codec;
  TPacketQueue Queue;
  bool Flushed = false;
  bool Ended = true;
  int ErrorsInRow = 0;
};

class TMovieDecoder::TImpl {
 public:
  TImpl(std::unique_ptr<TMovieInput> input, TMovieDecoderOptions options)
      : FInput(std::move(input)), FOptions(options) {
    FInput->SetBudget(8 * FInput->Size() + 16 * 1024 * 1024);
    OpenContainer();
    OpenStreams();
  }

  ~TImpl() { av_channel_layout_uninit(&FSwrLayout); }

  bool HasVideo() const { return FVideo.Codec != nullptr; }
  bool HasAudio() const { return FAudio.Codec != nullptr; }
  int32_t Width() const { return HasVideo() ? FVideo.Codec->width : 0; }
  int32_t Height() const { return HasVideo() ? FVideo.Codec->height : 0; }
  double FrameRate() const { return FFrameRate; }
  bool HasFrame() const { return FCurrentMs >= 0; }
  bool VideoEnded() const { return FVideo.Ended && !FNextReady; }
  bool AudioEnded() const { return FAudio.Ended; }
  int64_t EndMs() const {
    const int64_t videoEnd = FCurrentMs >= 0 ? FCurrentMs + FramePeriodMs() : 0;
    const int64_t audioEnd = FAudioRate > 0 ? FAudioFrames * 1000 / FAudioRate : 0;
    return std::max(videoEnd, audioEnd);
  }

  bool AdvanceVideo(int64_t ms) {
    bool changed = false;
    while (HasVideo()) {
      if (!FNextReady && !DecodeNextPicture()) {
        break;
      }
      if (FNextMs > ms && FCurrentMs >= 0) {
        break;
      }
      // The first picture shows from the start, whatever its time stamp.
      std::swap(FCurrent, FNext);
      FCurrentMs = FNextMs;
      FNextReady = false;
      changed = true;
    }
    return changed;
  }

  void ScaleFrame(uint16_t* pixels, int32_t width, int32_t height, int32_t strideBytes) {
    if (!HasFrame() || width <= 0 || height <= 0) {
      return;
    }
    const AVFrame& frame = *FCurrent;
    FSws.reset(sws_getCachedContext(FSws.release(), frame.width, frame.height,
                                    static_cast<AVPixelFormat>(frame.format), width, height,
                                    AV_PIX_FMT_RGB565, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!FSws) {
      return;
    }
    // Scaled into an aligned buffer of our own, which the library's vector code may write past the row
    // ends of, then copied out.
    const int32_t rowBytes = width * 2;
    const int32_t alignedStride = (rowBytes + 63) / 64 * 64;
    FScaled.resize(static_cast<size_t>(alignedStride) * static_cast<size_t>(height) / 2 + 32);
    uint8_t* destPlanes[4] = {reinterpret_cast<uint8_t*>(FScaled.data()), nullptr, nullptr, nullptr};
    int destStrides[4] = {alignedStride, 0, 0, 0};
    if (sws_scale(FSws.get(), frame.data, frame.linesize, 0, frame.height, destPlanes, destStrides) <= 0) {
      return;
    }
    auto* out = reinterpret_cast<uint8_t*>(pixels);
    const auto* in = reinterpret_cast<const uint8_t*>(FScaled.data());
    for (int32_t y = 0; y < height; ++y) {
      std::memcpy(out + static_cast<ptrdiff_t>(y) * strideBytes,
                  in + static_cast<ptrdiff_t>(y) * alignedStride, static_cast<size_t>(rowBytes));
    }
  }

  void DecodeAudio(int64_t ms, std::vector<float>& out) {
    if (!HasAudio() || FAudioRate <= 0) {
      return;
    }
    if (!FAudioLeadInDone) {
      // Sound that starts after the pictures begins with the silence between.
      FAudioLeadInDone = true;
      const int64_t silence = FAudioOffsetMs * FAudioRate / 1000;
      out.insert(out.end(), static_cast<size_t>(silence) * 2, 0.0f);
      FAudioFrames += silence;
    }
    const int64_t wanted = std::min(ms, AudioMs() + kMaxAudioChunkMs);
    while (!FAudio.Ended && AudioMs() < wanted) {
      if (!ReceiveFrame(FAudio, *FAudioFrame)) {
        FlushResampler(out);
        break;
      }
      ConvertAudio(*FAudioFrame, out);
      av_frame_unref(FAudioFrame.get());
    }
  }

 private:
  void OpenContainer() {
    QuietLibraryLog();
    auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
    if (buffer == nullptr) {
      throw EMovieError(mfUnavailable, "av_malloc", LibraryText(AVERROR(ENOMEM)));
    }
    FContainer.Io =
        avio_alloc_context(buffer, kIoBufferSize, 0, FInput.get(), ReadPacketCallback, nullptr, SeekCallback);
    if (FContainer.Io == nullptr) {
      av_free(buffer);
      throw EMovieError(mfUnavailable, "avio_alloc_context", LibraryText(AVERROR(ENOMEM)));
    }
    FFormat = avformat_alloc_context();
    if (FFormat == nullptr) {
      throw EMovieError(mfUnavailable, "avformat_alloc_context", LibraryText(AVERROR(ENOMEM)));
    }
    FFormat->pb = FContainer.Io;
    FFormat->flags |= AVFMT_FLAG_CUSTOM_IO;
    FFormat->io_open = RefuseNestedOpen;
    // The probe is bounded in bytes, in movie time and in wall time: a large or damaged file is refused
    // in seconds rather than read through.
    FFormat->probesize = kProbeBytes;
    FFormat->format_probesize = static_cast<int>(std::min<int64_t>(kProbeBytes, 1 << 20));
    FFormat->max_analyze_duration = kProbeMovieSeconds * AV_TIME_BASE;
    FProbeDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(FOptions.ProbeDeadlineMs);
    FFormat->interrupt_callback = {ProbeInterrupt, &FProbeDeadline};
    FInput->SetDeadline(&FProbeDeadline);
    FInput->SetProbeBytes(4 * kProbeBytes);
    AVDictionary* settings = nullptr;
    av_dict_set(&settings, "format_whitelist", kFormats, 0);
    av_dict_set(&settings, "protocol_whitelist", "none", 0);
    const int opened = avformat_open_input(&FFormat, "", nullptr, &settings);
    av_dict_free(&settings);
    if (opened < 0) {
      // avformat_open_input frees the context on failure; the I/O context stays ours.
      FFormat = nullptr;
      throw EMovieError(mfFormat, "avformat_open_input", LibraryText(opened));
    }
    const int found = avformat_find_stream_info(FFormat, nullptr);
    if (found < 0 || ProbeInterrupt(&FProbeDeadline)) {
      throw EMovieError(mfFormat, "avformat_find_stream_info", LibraryText(found < 0 ? found : AVERROR_EXIT));
    }
    // Playing reads as far as the movie goes.
    FProbeDeadline = std::chrono::steady_clock::time_point::max();
    FInput->SetProbeBytes(-1);
  }

  void OpenStreams() {
    const int video = av_find_best_stream(FFormat, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audio = av_find_best_stream(FFormat, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (video < 0 && audio < 0) {
      throw EMovieError(mfFormat, "av_find_best_stream", LibraryText(AVERROR_STREAM_NOT_FOUND));
    }
    int failure = 0;
    if (video >= 0) {
      failure = OpenStream(FVideo, video);
    }
    if (audio >= 0 && FOptions.AudioRate > 0) {
      const int audioFailure = OpenStream(FAudio, audio);
      failure = failure != 0 ? failure : audioFailure;
    }
    // A movie whose sound cannot be decoded plays without it; one with nothing to decode is refused.
    if (!HasVideo() && (!HasAudio() || video >= 0)) {
      throw EMovieError(mfDecoder, "avcodec_open2",
                        LibraryText(failure != 0 ? failure : AVERROR_DECODER_NOT_FOUND));
    }
    if (HasVideo()) {
      const AVRational guessed = av_guess_frame_rate(FFormat, FVideo.Stream, nullptr);
      const double rate = guessed.den > 0 ? av_q2d(guessed) : 0.0;
      FFrameRate = rate >= 1.0 && rate <= 240.0 ? rate : 25.0;
      FCurrent = NewFrame();
      FNext = NewFrame();
    }
    if (HasAudio()) {
      FAudioRate = FOptions.AudioRate;
      FAudioFrame = NewFrame();
    }
    AlignStreamStarts();
  }

  // The container's start of a stream in milliseconds, or -1 when it states none.
  static double StreamStartMs(const AVStream& stream) {
    if (stream.start_time == AV_NOPTS_VALUE || stream.time_base.num <= 0 || stream.time_base.den <= 0) {
      return -1;
    }
    const double ms =
        static_cast<double>(stream.start_time) * stream.time_base.num * 1000.0 / stream.time_base.den;
    return std::isfinite(ms) && ms >= 0 ? ms : -1;
  }

  // Pictures and sound keep the distance the container gives their starts, within reason.
  void AlignStreamStarts() {
    if (!HasVideo() || !HasAudio()) {
      return;
    }
    const double video = StreamStartMs(*FVideo.Stream);
    const double audio = StreamStartMs(*FAudio.Stream);
    if (video < 0 || audio < 0) {
      return;
    }
    const double origin = std::min(video, audio);
    FVideoOffsetMs = static_cast<int64_t>(std::min(video - origin, static_cast<double>(kMaxGapMs)));
    FAudioOffsetMs = static_cast<int64_t>(std::min(audio - origin, static_cast<double>(kMaxGapMs)));
  }

  int OpenStream(TMovieStream& stream, int index) {
    AVStream* avStream = FFormat->streams[index];
    const AVCodec* decoder = avcodec_find_decoder(avStream->codecpar->codec_id);
    if (decoder == nullptr) {
      return AVERROR_DECODER_NOT_FOUND;
    }
    TCodecPtr codec(avcodec_alloc_context3(decoder));
    if (!codec) {
      return AVERROR(ENOMEM);
    }
    int result = avcodec_parameters_to_context(codec.get(), avStream->codecpar);
    if (result < 0) {
      return result;
    }
    // One thread: the output is the same on every machine, and the movies are small.
    codec->thread_count = 1;
    result = avcodec_open2(codec.get(), decoder, nullptr);
    if (result < 0) {
      return result;
    }
    if (codec->codec_type == AVMEDIA_TYPE_AUDIO &&
        (codec->ch_layout.nb_channels <= 0 || codec->ch_layout.nb_channels > kMaxChannels ||
         codec->sample_rate <= 0)) {
      return AVERROR_INVALIDDATA;
    }
    stream.Index = index;
    stream.Stream = avStream;
    stream.Codec = std::move(codec);
    stream.Ended = false;
    return 0;
  }

  int64_t FramePeriodMs() const { return static_cast<int64_t>(std::llround(1000.0 / FFrameRate)); }
  int64_t AudioMs() const { return FAudioRate > 0 ? FAudioFrames * 1000 / FAudioRate : 0; }

  // Reads the container until a packet of the stream arrives; packets of the other stream are kept for
  // it. Null at the end of the file, and at damage the container cannot read past.
  AVPacket* NextPacket(TMovieStream& stream) {
    if (!stream.Queue.Packets.empty()) {
      return stream.Queue.Pop();
    }
    while (!FDemuxEnded) {
      AVPacket* packet = av_packet_alloc();
      if (packet == nullptr) {
        throw std::bad_alloc();
      }
      if (av_read_frame(FFormat, packet) < 0) {
        av_packet_free(&packet);
        FDemuxEnded = true;
        break;
      }
      if (packet->stream_index == stream.Index) {
        return packet;
      }
      TMovieStream* other = packet->stream_index == FVideo.Index   ? &FVideo
                            : packet->stream_index == FAudio.Index ? &FAudio
                                                                   : nullptr;
      if (other != nullptr && !other->Ended) {
        other->Queue.Push(packet);
      } else {
        av_packet_free(&packet);
      }
    }
    return nullptr;
  }

  // The next decoded frame of a stream; false once it has ended (its end, or too much damage in a row).
  bool ReceiveFrame(TMovieStream& stream, AVFrame& frame) {
    while (!stream.Ended) {
      const int received = avcodec_receive_frame(stream.Codec.get(), &frame);
      if (received >= 0) {
        stream.ErrorsInRow = 0;
        return true;
      }
      if (received == AVERROR_EOF) {
        break;
      }
      if (received != AVERROR(EAGAIN) && ++stream.ErrorsInRow > kMaxDecodeErrors) {
        break;
      }
      if (stream.Flushed) {
        // Drained, and the decoder still reports errors: nothing more will come.
        if (received != AVERROR(EAGAIN)) {
          continue;
        }
        break;
      }
      AVPacket* packet = NextPacket(stream);
      const int sent = avcodec_send_packet(stream.Codec.get(), packet);
      if (packet == nullptr) {
        stream.Flushed = true;
      } else {
        av_packet_free(&packet);
      }
      if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_EOF &&
          ++stream.ErrorsInRow > kMaxDecodeErrors) {
        break;
      }
    }
    stream.Ended = true;
    stream.Queue.Clear();
    return false;
  }

  bool DecodeNextPicture() {
    while (ReceiveFrame(FVideo, *FNext)) {
      if (FNext->width <= 0 || FNext->height <= 0 || FNext->width > kMaxPictureSide ||
          FNext->height > kMaxPictureSide) {
        av_frame_unref(FNext.get());
        continue;
      }
      FNextMs = PictureTime(*FNext);
      FNextReady = true;
      return true;
    }
    return false;
  }

  // The picture's time from the first picture. Missing, backward or wildly jumping stamps are replaced
  // by one picture period after the previous one.
  int64_t PictureTime(const AVFrame& frame) {
    const int64_t stamp = frame.best_effort_timestamp;
    const int64_t previous = FCurrentMs >= 0 ? FCurrentMs : -1;
    const int64_t fallback = previous < 0 ? FVideoOffsetMs : previous + FramePeriodMs();
    if (stamp == AV_NOPTS_VALUE) {
      return fallback;
    }
    if (FFirstStamp == AV_NOPTS_VALUE) {
      FFirstStamp = stamp;
    }
    const AVRational base = FVideo.Stream->time_base;
    if (base.num <= 0 || base.den <= 0) {
      return fallback;
    }
    // Stamps come from the file: subtract and scale without overflow.
    const double ms =
        (static_cast<double>(stamp) - static_cast<double>(FFirstStamp)) * base.num * 1000.0 / base.den +
        static_cast<double>(FVideoOffsetMs);
    if (!std::isfinite(ms) || ms < static_cast<double>(std::max<int64_t>(previous, 0)) ||
        ms > static_cast<double>(std::max<int64_t>(previous, 0) + kMaxGapMs)) {
      return fallback;
    }
    return static_cast<int64_t>(ms);
  }

  bool SetUpResampler(const AVFrame& frame) {
    if (FSwr && frame.format == FSwrFormat && frame.sample_rate == FSwrRate &&
        av_channel_layout_compare(&frame.ch_layout, &FSwrLayout) == 0) {
      return true;
    }
    FSwr.reset();
    av_channel_layout_uninit(&FSwrLayout);
    if (frame.sample_rate <= 0 || frame.ch_layout.nb_channels <= 0 ||
        frame.ch_layout.nb_channels > kMaxChannels) {
      return false;
    }
    AVChannelLayout input{};
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
      av_channel_layout_default(&input, frame.ch_layout.nb_channels);
    } else if (av_channel_layout_copy(&input, &frame.ch_layout) < 0) {
      return false;
    }
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* swr = nullptr;
    const int made =
        swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_FLT, FAudioRate, &input,
                            static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
    FSwr.reset(swr);
    if (made < 0 || swr_init(swr) < 0) {
      FSwr.reset();
      av_channel_layout_uninit(&input);
      return false;
    }
    FSwrFormat = frame.format;
    FSwrRate = frame.sample_rate;
    FSwrLayout = input;
    return true;
  }

  void ConvertAudio(const AVFrame& frame, std::vector<float>& out) {
    if (frame.nb_samples <= 0 || !SetUpResampler(frame)) {
      return;
    }
    const int capacity = swr_get_out_samples(FSwr.get(), frame.nb_samples);
    if (capacity <= 0) {
      return;
    }
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(capacity) * 2);
    uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(out.data() + start)};
    const int made = swr_convert(FSwr.get(), planes, capacity,
                                 // The resampler's input is const in intent; the frame's planes are not.
                                 // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast)
                                 const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples);
    out.resize(start + static_cast<size_t>(std::max(made, 0)) * 2);
    FAudioFrames += std::max(made, 0);
  }

  void FlushResampler(std::vector<float>& out) {
    if (!FSwr) {
      return;
    }
    const int capacity = swr_get_out_samples(FSwr.get(), 0);
    if (capacity > 0) {
      const size_t start = out.size();
      out.resize(start + static_cast<size_t>(capacity) * 2);
      uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(out.data() + start)};
      const int made = swr_convert(FSwr.get(), planes, capacity, nullptr, 0);
      out.resize(start + static_cast<size_t>(std::max(made, 0)) * 2);
      FAudioFrames += std::max(made, 0);
    }
    FSwr.reset();
  }

  // Declared first, so that the decoders go before the container and the container before the input.
  std::unique_ptr<TMovieInput> FInput;
  TMovieDecoderOptions FOptions;
  TContainer FContainer;
  AVFormatContext*& FFormat = FContainer.Format;
  bool FDemuxEnded = false;
  std::chrono::steady_clock::time_point FProbeDeadline = std::chrono::steady_clock::time_point::max();
  TMovieStream FVideo;
  TMovieStream FAudio;

  double FFrameRate = 25.0;
  TFramePtr FCurrent;
  TFramePtr FNext;
  int64_t FCurrentMs = -1;
  int64_t FNextMs = 0;
  bool FNextReady = false;
  int64_t FFirstStamp = AV_NOPTS_VALUE;
  int64_t FVideoOffsetMs = 0;
  std::unique_ptr<SwsContext, TSwsDeleter> FSws;
  std::vector<uint16_t> FScaled;

  int32_t FAudioRate = 0;
  int64_t FAudioOffsetMs = 0;
  bool FAudioLeadInDone = false;
  int64_t FAudioFrames = 0;
  TFramePtr FAudioFrame;
  std::unique_ptr<SwrContext, TSwrDeleter> FSwr;
  int FSwrFormat = -1;
  int FSwrRate = 0;
  AVChannelLayout FSwrLayout{};
};

bool TMovieDecoder::LibraryUsable() {
  return av_find_input_format("avi") != nullptr && av_find_input_format("mpeg") != nullptr;
}

TMovieDecoder::TMovieDecoder(std::unique_ptr<TImpl> impl) : FImpl(std::move(impl)) {}
TMovieDecoder::~TMovieDecoder() = default;

std::unique_ptr<TMovieDecoder> TMovieDecoder::OpenFile(const std::string& path,
                                                       TMovieDecoderOptions options) {
  return std::unique_ptr<TMovieDecoder>(
      new TMovieDecoder(std::make_unique<TImpl>(OpenRegularFile(path), options)));
}

std::unique_ptr<TMovieDecoder> TMovieDecoder::OpenMemory(std::vector<uint8_t> bytes,
                                                         TMovieDecoderOptions options) {
  if (static_cast<int64_t>(bytes.size()) > kMaxFileBytes) {
    throw EMovieError(mfFile, "open", "File too large");
  }
  return std::unique_ptr<TMovieDecoder>(
      new TMovieDecoder(std::make_unique<TImpl>(std::make_unique<TMemoryInput>(std::move(bytes)), options)));
}

bool TMovieDecoder::HasVideo() const {
  return FImpl->HasVideo();
}
bool TMovieDecoder::HasAudio() const {
  return FImpl->HasAudio();
}
int32_t TMovieDecoder::Width() const {
  return FImpl->Width();
}
int32_t TMovieDecoder::Height() const {
  return FImpl->Height();
}
double TMovieDecoder::FrameRate() const {
  return FImpl->FrameRate();
}
bool TMovieDecoder::AdvanceVideo(int64_t ms) {
  return FImpl->AdvanceVideo(ms);
}
bool TMovieDecoder::HasFrame() const {
  return FImpl->HasFrame();
}
void TMovieDecoder::ScaleFrame(uint16_t* pixels, int32_t width, int32_t height, int32_t strideBytes) {
  FImpl->ScaleFrame(pixels, width, height, strideBytes);
}
void TMovieDecoder::DecodeAudio(int64_t ms, std::vector<float>& out) {
  FImpl->DecodeAudio(ms, out);
}
bool TMovieDecoder::VideoEnded() const {
  return FImpl->VideoEnded();
}
bool TMovieDecoder::AudioEnded() const {
  return FImpl->AudioEnded();
}
int64_t TMovieDecoder::EndMs() const {
  return FImpl->EndMs();
}

}  // namespace qw
