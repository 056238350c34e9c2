#include "plugins/emitcheck/InputReader.h"

#include <sys/stat.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <cstring>
#include <string_view>

#include "core/String.h"

namespace
{
// Bytes read from the file at a time.
constexpr std::size_t kChunk = 1 << 18;

bool isBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

std::string_view stripTrailing(std::string_view line)
{
  std::size_t size = line.size();
  while (size > 0 && isBlank(line[size - 1]))
    --size;
  return line.substr(0, size);
}

// Ends the line of `length` bytes at `start` whose last column begins at `from`: that
// column loses the line's trailing blanks (a comma is no blank, so they never reach
// back past it).
void lastColumn(const char* start, std::size_t from, std::size_t length, std::vector<std::string_view>& columns)
{
  std::size_t end = length;
  while (end > from && isBlank(start[end - 1]))
    --end;
  columns.emplace_back(start + from, end - from);
}

// One pass over the bytes at `start` (`available` of them) for the first line feed,
// the commas before it and any double quote. When the line feed comes first (and no
// double quote before it), the columns are those of splitting the line without its
// trailing blanks at every comma, empty columns kept, and `length` is the line's
// length without the line feed. False (columns in any state) for a line with a
// double quote or without a line feed in the bytes given.
bool splitPlainLine(const char* start, std::size_t available, std::vector<std::string_view>& columns,
                    std::size_t& length)
{
  columns.clear();
  std::size_t from = 0;  // first byte of the current column
  std::size_t i = 0;
#ifdef __SSE2__
  const __m128i lineFeeds = _mm_set1_epi8('\n');
  const __m128i commas = _mm_set1_epi8(',');
  const __m128i quotes = _mm_set1_epi8('"');
  for (; i + 16 <= available; i += 16)
  {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + i));
    unsigned commaBits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, commas)));
    const unsigned stopBits = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, lineFeeds), _mm_cmpeq_epi8(block, quotes))));
    if (stopBits != 0)
    {
      const unsigned stop = static_cast<unsigned>(__builtin_ctz(stopBits));
      if (start[i + stop] == '"')
        return false;
      commaBits &= (1u << stop) - 1u;
    }
    while (commaBits != 0)
    {
      const std::size_t at = i + static_cast<unsigned>(__builtin_ctz(commaBits));
      columns.emplace_back(start + from, at - from);
      from = at + 1;
      commaBits &= commaBits - 1u;
    }
    if (stopBits != 0)
    {
      length = i + static_cast<unsigned>(__builtin_ctz(stopBits));
      lastColumn(start, from, length, columns);
      return true;
    }
  }
#endif
  for (; i < available; ++i)
  {
    const char c = start[i];
    if (c == ',')
    {
      columns.emplace_back(start + from, i - from);
      from = i + 1;
    }
    else if (c == '\n')
    {
      length = i;
      lastColumn(start, from, length, columns);
      return true;
    }
    else if (c == '"')
      return false;
  }
  return false;
}
}

ReaderBase::~ReaderBase() = default;

ReaderCSV::ReaderCSV() = default;

ReaderCSV::~ReaderCSV() { Close(); }

PLUGIN_UTILS::FileIOCodes ReaderCSV::Open(std::string path)
{
  if (stream_.isOpen())
    return PLUGIN_UTILS::FIO_NOT_CLOSED;
  // Only regular files: a directory, a pipe or a device is no report (korvCore::InputFile
  // refuses them at once).
  if (!stream_.open(path))
    return PLUGIN_UTILS::FIO_FILE_NOT_FOUND;
  buffer_.resize(kChunk);
  begin_ = end_ = 0;
  failed_ = false;
  atStart_ = true;
  return PLUGIN_UTILS::FIO_NO_ERROR;
}

bool ReaderCSV::fill_()
{
  if (failed_ || !stream_.isOpen() || stream_.eof())
    return false;
  stream_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  const std::streamsize got = stream_.gcount();
  if (stream_.bad())
  {
    failed_ = true;
    return false;
  }
  begin_ = 0;
  end_ = static_cast<std::size_t>(got);
  return got > 0;
}

bool ReaderCSV::ReadRawLine(std::string& line)
{
  line.clear();
  bool any = false;
  for (;;)
  {
    if (begin_ == end_ && !fill_())
      break;
    any = true;
    const char* start = buffer_.data() + begin_;
    const void* nl = std::memchr(start, '\n', end_ - begin_);
    if (nl != nullptr)
    {
      const std::size_t length = static_cast<const char*>(nl) - start;
      line.append(start, length);
      begin_ += length + 1;
      break;
    }
    line.append(start, end_ - begin_);
    begin_ = end_;
  }
  if (!any || failed_)
    return false;
  if (atStart_)
  {
    atStart_ = false;
    if (line.compare(0, 3, "\xEF\xBB\xBF") == 0)
      line.erase(0, 3);
  }
  line.resize(stripTrailing(line).size());
  return true;
}

bool ReaderCSV::ReadLine(std::vector<std::string_view>& columns)
{
  // A line that lies whole in the buffer is split where it is: in one pass when it
  // holds no double quote.
  if (begin_ < end_ && !atStart_)
  {
    const char* start = buffer_.data() + begin_;
    std::size_t length = 0;
    if (splitPlainLine(start, end_ - begin_, columns, length))
    {
      begin_ += length + 1;
      return true;
    }
    const void* nl = std::memchr(start, '\n', end_ - begin_);
    if (nl != nullptr)
    {
      const std::size_t length = static_cast<const char*>(nl) - start;
      begin_ += length + 1;
      PLUGIN_UTILS::splitQuotedViews(stripTrailing(std::string_view(start, length)), ',', true, columns, scratch_);
      return true;
    }
  }
  if (!ReadRawLine(line_))
    return false;
  PLUGIN_UTILS::splitQuotedViews(line_, ',', true, columns, scratch_);
  return true;
}

std::unique_ptr<std::vector<std::string>> ReaderCSV::ReadLine()
{
  std::vector<std::string_view> views;
  if (!ReadLine(views))
    return nullptr;
  return std::make_unique<std::vector<std::string>>(views.begin(), views.end());
}

bool ReaderCSV::Close()
{
  if (!stream_.isOpen())
    return false;
  stream_.close();
  buffer_.clear();
  buffer_.shrink_to_fit();
  begin_ = end_ = 0;
  line_.clear();
  line_.shrink_to_fit();
  scratch_.clear();
  scratch_.shrink_to_fit();
  return true;
}

InputReader::InputReader() = default;

InputReader::~InputReader()
{
  if (reader_)
    Close();
}

PLUGIN_UTILS::FileIOCodes InputReader::Open(std::string path)
{
  if (reader_)
    return PLUGIN_UTILS::FIO_NOT_CLOSED;
  if (korvCore::upperCase(PLUGIN_UTILS::GetFileExtension(path)) != "CSV")
    return PLUGIN_UTILS::FIO_TYPE_NOT_SUPPORTED;
  reader_ = std::make_unique<ReaderCSV>();
  return reader_->Open(std::move(path));
}

std::unique_ptr<std::vector<std::string>> InputReader::ReadLine()
{
  return reader_ ? reader_->ReadLine() : nullptr;
}

bool InputReader::ReadLine(std::vector<std::string_view>& columns) { return reader_ && reader_->ReadLine(columns); }

bool InputReader::ReadRawLine(std::string& line) { return reader_ && reader_->ReadRawLine(line); }

bool InputReader::Failed() const { return reader_ && reader_->Failed(); }

korvCore::FileReadRecord InputReader::Record() const
{
  return reader_ ? reader_->Record() : korvCore::FileReadRecord();
}

bool InputReader::Close()
{
  if (!reader_)
    return false;
  const bool closed = reader_->Close();
  reader_.reset();
  return closed;
}
