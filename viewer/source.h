// The file wkview shows, opened once and read once: a stream for the library's readers whose
// bytes pass a tracker on their way, which keeps what the messages need (where the tokens near
// the reader stand, their first characters) and the tally of the vertex-count hint, in memory
// bounded whatever the file's size. Pipes and FIFOs read as files do.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wkview {

// Where a problem lies: the culprit's line and column (from 1) and its first characters, or
// the end of the file when only white space is left.
struct Place {
  bool known = false;  // false when the reader's stream could not tell its position
  long line = 0, column = 0;
  bool end_of_file = false;
  std::string token;  // at most Source::token_room bytes
};

class Source {
 public:
  // Bytes of a culprit kept for its message: enough to show 24 and tell that more follow.
  static constexpr std::size_t token_room = 25;
  // How far the hint reads, at most: the largest graph file it can fit is far smaller.
  static constexpr long hint_bytes = 16L << 20;

  // Opens `path`; on failure null, with `error` saying why ("cannot be opened: ...").
  static std::unique_ptr<Source> open(const std::string& path, std::string& error);
  ~Source();
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  // The readers' stream, positioned at the start; the Source owns it.
  std::FILE* stream() const { return stream_; }
  // Whether reading failed (an I/O error), and why.
  bool failed() const { return read_errno_ != 0; }

  // A problem whose read stopped at stream position `position` (as the readers' message sink
  // gives it, -1 when unknown); the culprit is the token there (or from there, when it stops
  // inside one; the next one, when it stops in white space), or the one `back` tokens before.
  // Returns the number place() takes. Positions must be near the reader's (within what the
  // stream has read ahead), and every mark is made before the first place() or hint.
  std::size_t mark(long position, int back);
  // Once the readers are done with the stream: reads on, past the stream, as far as the marks
  // need (a token's first characters beyond the last), and gives each mark's place.
  Place place(std::size_t mark);

  // The vertex count that the file's layout fits (vertices, the entry count, then exactly that
  // many pairs), when it fits one and that is not `given`. Reads on to the end of the file, past
  // the stream, within hint_bytes; no hint for a file longer than that.
  std::optional<int> other_vertex_count(int given);

 private:
  explicit Source(int fd);
  struct Token {
    long start = 0, end = -1;  // end: the offset past its last byte; -1 while it goes on
    long line = 0, column = 0;
    std::array<char, token_room> head;  // its first head_size bytes
    std::uint8_t head_size = 0;
  };
  struct Mark {
    bool awaiting_token = false;  // in white space: the next token to start is the culprit
    bool collecting = false;      // more of the culprit's bytes are still to come
    Place place;
    long start = 0;               // the culprit's first byte, once known
  };

  static ssize_t read_cookie(void* cookie, char* buf, std::size_t size);
  // The stream asks where it is; nothing else of seeking is offered.
  template <class Offset>
  static int tell_cookie(void* cookie, Offset* offset, int whence);
  ssize_t read_fd(char* buf, std::size_t size);
  void feed(const char* data, std::size_t size);
  void take(char c);
  long column() const { return offset_ - line_start_ + 1; }
  void start_token();
  void end_token();
  void advance_marks(char c);
  bool byte_known(long offset) const { return offset < offset_ && offset >= offset_ - ring_size; }
  // The retained token with the last start at or before `offset`, or -1.
  long token_at_or_before(long offset) const;
  void begin_culprit(Mark& m, std::size_t token, long start);
  // Reads on past the stream until `enough` says so, the file ends, or `limit` bytes are read.
  template <class Enough>
  void read_on(long limit, Enough enough);
  void settle_at_end();

  static constexpr long ring_size = 8192;   // the last bytes read, for culprits in a token
  static constexpr std::size_t chunk = 4096;  // the most a read hands the stream at once
  static constexpr int hint_counts = 32767;   // vertex counts the hint tries

  int fd_;
  std::FILE* stream_ = nullptr;
  int read_errno_ = 0;
  bool eof_ = false;
  bool detached_ = false;  // read on past the stream, which then has nothing more to give
  long offset_ = 0;  // bytes read so far
  long line_ = 1;      // of the next byte
  long line_start_ = 0;  // the offset where its line starts
  bool in_token_ = false;
  std::vector<char> ring_;
  // Tokens kept in a fixed ring: a token starts after a space, so the last ring_size bytes
  // hold at most half as many starts, and two more are kept before them.
  class Tokens {
   public:
    static constexpr std::size_t room = 8192;
    static_assert((room & (room - 1)) == 0, "the ring indexes by mask");
    std::size_t size() const { return size_; }
    Token& operator[](std::size_t i) { return all_[(first_ + i) & mask_]; }
    const Token& operator[](std::size_t i) const { return all_[(first_ + i) & mask_]; }
    Token& back() { return (*this)[size_ - 1]; }
    void push_back() {  // a slot at the back, to be filled in
      if (size_ == all_.size()) grow();
      ++size_;
    }
    void pop_front() {
      first_ = (first_ + 1) & mask_;
      --size_;
    }

   private:
    void grow();
    // Grows to `room` (as a small file never needs it), always a power of two in size.
    std::vector<Token> all_;
    std::size_t first_ = 0, size_ = 0, mask_ = 0;
  };
  Tokens tokens_;
  long token_count_ = 0;
  std::vector<Mark> marks_;
  std::vector<std::size_t> pending_;  // marks still taking bytes
  // The hint: the count that token 3n spells (n from 1), -1 where it spells none; grows as the
  // tokens end, to hint_counts + 1 entries at most.
  std::vector<std::int16_t> counts_{-1};
};

}  // namespace wkview
