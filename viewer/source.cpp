// The one read of wkview's file. Bytes reach the readers' stream in reads of at most `chunk`,
// so the readers never stand more than that behind the tracker, which therefore needs only the
// last bytes and the tokens among them (and two before them, for a culprit further back) to
// place a problem: memory stays flat however long the file, its tokens or its white space.
#include "viewer/source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace wkview {
namespace {

// White space as the readers skip it, by table: every byte of the file is asked.
constexpr std::array<bool, 256> spaces = [] {
  std::array<bool, 256> t{};
  for (const unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) t[c] = true;
  return t;
}();
bool is_space(char c) { return spaces[static_cast<unsigned char>(c)]; }

// A count token as the graph reader's "%i" takes it (decimal, 0 octal, 0x hex), or -1; a token
// longer than its kept head is none.
std::int16_t count_of(std::string_view head, long length) {
  if (head.empty() || length != static_cast<long>(head.size()) || head[0] == '-' || head[0] == '+')
    return -1;
  char text[Source::token_room + 1];
  std::memcpy(text, head.data(), head.size());
  text[head.size()] = '\0';
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 0);
  if (errno != 0 || end != text + head.size() || v > 32767) return -1;
  return static_cast<std::int16_t>(v);
}

// The most tokens a graph file the hint could fit holds: 32767 vertices, then 32767 entries.
constexpr long most_hint_tokens = 3L * 32767 + 1 + 2L * 32767;

}  // namespace

Source::Source(int fd) : fd_(fd), ring_(ring_size) {}

// Full: the oldest goes once the ring is at its size, else it is put in order and doubled.
void Source::Tokens::grow() {
  if (size_ == room) {
    pop_front();
    return;
  }
  std::rotate(all_.begin(), all_.begin() + static_cast<std::ptrdiff_t>(first_), all_.end());
  first_ = 0;
  all_.resize(std::min(room, std::max<std::size_t>(16, 2 * size_)));
  mask_ = all_.size() - 1;
}

Source::~Source() {
  if (stream_ != nullptr) std::fclose(stream_);
  ::close(fd_);
}

std::unique_ptr<Source> Source::open(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot be opened: ") + std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    error = "cannot be read: it is a directory";
    return nullptr;
  }
  std::unique_ptr<Source> s(new Source(fd));
  cookie_io_functions_t io{};
  io.read = read_cookie;
  io.seek = tell_cookie;
  s->stream_ = fopencookie(s.get(), "r", io);
  if (s->stream_ == nullptr) {
    error = std::string("cannot be opened: ") + std::strerror(errno);
    return nullptr;
  }
  return s;
}

ssize_t Source::read_cookie(void* cookie, char* buf, std::size_t size) {
  auto* s = static_cast<Source*>(cookie);
  if (s->detached_) return 0;
  return s->read_fd(buf, std::min(size, chunk));
}

template <class Offset>
int Source::tell_cookie(void* cookie, Offset* offset, int whence) {
  if (whence != SEEK_CUR || *offset != 0) {
    errno = ESPIPE;
    return -1;
  }
  *offset = static_cast<Source*>(cookie)->offset_;
  return 0;
}

ssize_t Source::read_fd(char* buf, std::size_t size) {
  if (eof_ || read_errno_ != 0) return read_errno_ != 0 ? -1 : 0;
  ssize_t n;
  do n = ::read(fd_, buf, size); while (n < 0 && errno == EINTR);
  if (n < 0) {
    read_errno_ = errno;
    settle_at_end();
    return -1;
  }
  if (n == 0) {
    eof_ = true;
    settle_at_end();
    return 0;
  }
  feed(buf, static_cast<std::size_t>(n));
  return n;
}

void Source::feed(const char* data, std::size_t size) {
  for (std::size_t done = 0; done < size;) {  // the ring first, in at most two copies
    const auto at = static_cast<std::size_t>((offset_ + static_cast<long>(done)) % ring_size);
    const std::size_t n = std::min(size - done, static_cast<std::size_t>(ring_size) - at);
    std::memcpy(ring_.data() + at, data + done, n);
    done += n;
  }
  // Runs of token bytes and of white space at a time; byte by byte while a mark takes them.
  std::size_t i = 0;
  while (i < size) {
    const char c = data[i];
    if (!pending_.empty()) {
      take(c);
      advance_marks(c);
      ++i;
      ++offset_;
    } else if (!is_space(c)) {
      if (!in_token_) start_token();
      std::size_t j = i;
      while (j < size && !is_space(data[j])) ++j;
      Token& t = tokens_.back();
      const std::size_t n = std::min(j - i, token_room - t.head_size);
      std::memcpy(t.head.data() + t.head_size, data + i, n);
      t.head_size = static_cast<std::uint8_t>(t.head_size + n);
      offset_ += static_cast<long>(j - i);
      i = j;
    } else {
      take(c);
      ++i;
      ++offset_;
    }
  }
}

// One byte at offset_ into the tokens and lines.
void Source::take(char c) {
  if (!is_space(c)) {
    if (!in_token_) start_token();
    Token& t = tokens_.back();
    if (t.head_size < token_room) t.head[t.head_size++] = c;
    return;
  }
  if (in_token_) end_token();
  if (c == '\n') {
    ++line_;
    line_start_ = offset_ + 1;
  }
}

void Source::start_token() {
  tokens_.push_back();
  Token& t = tokens_.back();
  t.start = offset_;
  t.end = -1;
  t.line = line_;
  t.column = column();
  t.head_size = 0;
  ++token_count_;
  in_token_ = true;
  const long window = offset_ - ring_size;
  while (tokens_.size() >= 3 && tokens_[2].start < window) tokens_.pop_front();
  for (const std::size_t i : pending_) {
    if (marks_[i].awaiting_token) begin_culprit(marks_[i], tokens_.size() - 1, offset_);
  }
}

void Source::end_token() {
  Token& t = tokens_.back();
  t.end = offset_;
  in_token_ = false;
  const long index = token_count_ - 1;
  if (index > 0 && index % 3 == 0 && index / 3 <= hint_counts)  // tokens end in order
    counts_.push_back(count_of({t.head.data(), t.head_size}, t.end - t.start));
}

// The byte at offset_ goes to every culprit still taking bytes; a space ends one.
void Source::advance_marks(char c) {
  for (const std::size_t i : pending_) {
    Mark& m = marks_[i];
    if (!m.collecting) continue;
    if (is_space(c)) {
      m.collecting = false;
    } else {
      m.place.token += c;
      if (m.place.token.size() == token_room) m.collecting = false;
    }
  }
  std::erase_if(pending_, [&](std::size_t i) { return !marks_[i].collecting && !marks_[i].awaiting_token; });
}

long Source::token_at_or_before(long offset) const {
  std::size_t low = 0, high = tokens_.size();  // the first token past `offset` lies in [low, high]
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    if (tokens_[mid].start <= offset) low = mid + 1;
    else high = mid;
  }
  return static_cast<long>(low) - 1;
}

// The culprit starts at `start` in token `token`: its place, and its bytes known so far.
void Source::begin_culprit(Mark& m, std::size_t token, long start) {
  const Token& t = tokens_[token];
  m.awaiting_token = false;
  m.start = start;
  m.place.line = t.line;
  m.place.column = t.column + (start - t.start);
  const long known_end = t.end >= 0 ? t.end : offset_;
  for (long o = start; o < known_end && m.place.token.size() < token_room; ++o) {
    const long in_head = o - t.start;
    if (in_head < static_cast<long>(t.head_size)) {
      m.place.token += t.head[static_cast<std::size_t>(in_head)];
    } else if (byte_known(o)) {
      m.place.token += ring_[static_cast<std::size_t>(o % ring_size)];
    } else {
      break;  // neither kept: not so near the reader
    }
  }
  m.collecting = t.end < 0 && m.place.token.size() < token_room;
}

std::size_t Source::mark(long position, int back) {
  const std::size_t id = marks_.size();
  marks_.emplace_back();
  Mark& m = marks_.back();
  if (position < 0) return id;
  m.place.known = true;
  const long p = std::min(position, offset_);
  const long before = token_at_or_before(p);
  long token = -1, start = 0;
  if (before >= 0) {
    const Token& t = tokens_[static_cast<std::size_t>(before)];
    if (t.end < 0 && p == offset_) {
      token = before;  // just past all that is read, within a token: that token
      start = t.start;
    } else if (t.end < 0 || t.end > p) {
      token = before;  // inside a token: from there
      start = p;
    } else if (t.end == p) {
      token = before;  // just past one: the whole of it
      start = t.start;
    }
  }
  if (token < 0 && back > 0 && before >= 0) {
    token = before;  // in white space, going back: the one before is the first step
    start = tokens_[static_cast<std::size_t>(before)].start;
    --back;
  }
  if (token >= 0) {
    if (back > 0 && start > tokens_[static_cast<std::size_t>(token)].start) {
      start = tokens_[static_cast<std::size_t>(token)].start;
      --back;
    }
    for (; back > 0 && token > 0; --back) start = tokens_[static_cast<std::size_t>(--token)].start;
    begin_culprit(m, static_cast<std::size_t>(token), start);
  } else if (static_cast<std::size_t>(before + 1) < tokens_.size()) {
    const auto next = static_cast<std::size_t>(before + 1);  // in white space: the next token
    begin_culprit(m, next, tokens_[next].start);
  } else if (eof_ || read_errno_ != 0) {
    m.place.end_of_file = true;
    m.place.line = line_;
    m.place.column = column();
  } else {
    m.awaiting_token = true;
  }
  if (m.collecting || m.awaiting_token) pending_.push_back(id);
  return id;
}

template <class Enough>
void Source::read_on(long limit, Enough enough) {
  std::vector<char> buf(64 * 1024);
  while (!enough() && !eof_ && read_errno_ == 0 && offset_ < limit) {
    detached_ = true;
    const auto room = static_cast<std::size_t>(std::min<long>(limit - offset_, static_cast<long>(buf.size())));
    if (read_fd(buf.data(), room) < 0) break;
  }
}

// The end of the file (or a failed read): a last token ends there, and culprits still to come
// are the end of the file.
void Source::settle_at_end() {
  if (in_token_) end_token();
  for (const std::size_t i : pending_) {
    Mark& m = marks_[i];
    if (m.awaiting_token) {
      m.awaiting_token = false;
      m.place.end_of_file = true;
      m.place.line = line_;
      m.place.column = column();
    }
    m.collecting = false;
  }
  pending_.clear();
}

Place Source::place(std::size_t mark) {
  read_on(offset_ + hint_bytes, [&] { return pending_.empty(); });
  // White space past the bound: where its culprit lies cannot be told.
  for (const std::size_t i : pending_) {
    if (marks_[i].awaiting_token) marks_[i].place.known = false;
    marks_[i].awaiting_token = marks_[i].collecting = false;
  }
  pending_.clear();
  return mark < marks_.size() ? marks_[mark].place : Place{};
}

std::optional<int> Source::other_vertex_count(int given) {
  read_on(hint_bytes, [&] { return token_count_ > most_hint_tokens; });
  if (!eof_ || token_count_ > most_hint_tokens) return std::nullopt;
  const auto fits = [&](long n) {
    if (n < 1 || n >= static_cast<long>(counts_.size()) || 3 * n >= token_count_) return false;
    const long count = counts_[static_cast<std::size_t>(n)];
    return count >= 0 && token_count_ == 3 * n + 1 + 2 * count;
  };
  if (fits(given)) return std::nullopt;
  for (long n = 1; n <= hint_counts && 3 * n < token_count_; ++n) {
    if (fits(n)) return static_cast<int>(n);
  }
  return std::nullopt;
}

}  // namespace wkview
