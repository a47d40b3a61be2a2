// One PDF per employee.
#include "split_print.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "library_calls.h"
#include "os.h"
#include "packed_file.h"
#include "staged_pdf.h"
#include "text_convert.h"
#include "utf8_path.h"

namespace w2cli {
namespace {

// A part of a file name longer than this is cut: names stay readable and well inside every
// file system's limit of 255 bytes.
constexpr size_t MaxPartBytes = 40;

// A committer takes the files written so far, at most BatchFiles of them (fewer where the
// system's limit on open files would not leave room for every committer's batch), once that
// many wait or after BatchGathering. A file in a batch holds an open file; a waiting one its
// bytes and, for a stop signal, a running call: so the printers wait while two batches a
// printer wait.
constexpr size_t BatchFiles = 32;
constexpr unsigned CommittersPerPrinter = 2;
constexpr size_t WaitingBatches = 2;
constexpr std::chrono::milliseconds BatchGathering{10};

// Letters and digits stay (accented letters too, as UTF-8), blanks become '_', and every
// character that some file system or shell treats specially is left out.
std::string SafePart(const std::u16string& value) {
  std::u16string kept;
  for (const char16_t c : value) {
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'-') {
      kept += c;
    } else if (c == u' ' || c == u'_') {
      if (!kept.empty() && kept.back() != u'_') kept += u'_';
    } else if (c >= 0xC0 && c != 0xD7 && c != 0xF7 && !(c >= 0xD800 && c <= 0xDFFF) &&
               c != 0xFEFF && !(c >= 0x2000 && c <= 0x2BFF)) {
      kept += c;  // letters of other scripts; punctuation blocks are left out
    }
  }
  while (!kept.empty() && (kept.back() == u'_' || kept.back() == u'-')) kept.pop_back();
  std::string bytes = Utf16ToUtf8(kept);
  if (bytes.size() > MaxPartBytes) {
    size_t cut = MaxPartBytes;
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    bytes.resize(cut);
  }
  return bytes;
}

std::string LastFour(const std::u16string& ssn) {
  std::string digits;
  for (const char16_t c : ssn) {
    if (c >= u'0' && c <= u'9') digits += static_cast<char>(c);
  }
  return digits.size() >= 4 ? digits.substr(digits.size() - 4) : "";
}

}  // namespace

std::u16string FoldedName(const std::string& utf8) {
  std::u16string name = Utf8ToUtf16(utf8);
  for (char16_t& c : name) {
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
        (c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) {
      c = static_cast<char16_t>(c + 0x20);
    } else if (c >= 0x400 && c <= 0x40F) {
      c = static_cast<char16_t>(c + 0x50);
    } else if (c == 0x178) {
      c = 0xFF;
    } else if (((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) && c % 2 == 0) {
      c = static_cast<char16_t>(c + 1);
    } else if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && c % 2 == 1) {
      c = static_cast<char16_t>(c + 1);
    }
  }
  return name;
}

std::optional<std::string> SplitFileName(const std::string& pattern, const SplitRecord& record,
                                         std::string* error) {
  std::string name;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '{') {
      name += pattern[i];
      continue;
    }
    const size_t close = pattern.find('}', i);
    if (close == std::string::npos) {
      *error = "the name pattern '" + pattern + "' has a '{' without its '}'.";
      return std::nullopt;
    }
    const std::string key = pattern.substr(i + 1, close - i - 1);
    const Fields& f = *record.fields;
    if (key == "record") {
      name += std::to_string(record.record);
    } else if (key == "row") {
      name += std::to_string(record.row);
    } else if (key == "first") {
      name += SafePart(f[10]);
    } else if (key == "last") {
      name += SafePart(f[12]);
    } else if (key == "ssn4") {
      name += LastFour(f[1]);
    } else {
      *error = "the name pattern '" + pattern + "' has the unknown part {" + key +
               "}; use {record}, {row}, {first}, {last} or {ssn4}.";
      return std::nullopt;
    }
    i = close;
  }
  // The pattern's own text must not lead out of the folder either.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name == "." || name == "..") {
    *error = "the name pattern '" + pattern + "' gives the file name '" + name +
             "', which is not a plain file name.";
    return std::nullopt;
  }
  return name;
}

int PrintSplit(const SplitSettings& settings, const std::vector<SplitRecord>& records,
               const std::vector<std::string>& names) {
  std::atomic<size_t> next{0};
  std::atomic<int> firstFailure{0};
  std::mutex reporting;
  size_t done = 0;
  const bool showProgress = StandardErrorIsTerminal();
  auto report = [&](const std::string& path, const PdfResult& result) {
    const std::lock_guard<std::mutex> lock(reporting);
    ++done;
    if (result.status != 0) {
      int expected = 0;
      firstFailure.compare_exchange_strong(expected, result.status);
      std::fputs(("w2forms: '" + path + "': " + result.message + "\n").c_str(), stderr);
    } else if (showProgress) {
      std::fputs(("w2forms: [" + std::to_string(done) + "/" + std::to_string(records.size()) +
                  "] wrote '" + path + "'\n").c_str(), stderr);
    }
  };

  // A file the printers wrote, waiting for a committer to flush it and move it into place.
  // Its call of the library lasts until then: a stop signal waits for it, so that no hidden
  // new file full of social security numbers stays behind. Members go in reverse: the file
  // (removed unless committed) before the call.
  struct Written {
    std::unique_ptr<LibraryCall> call;
    std::string path;
    std::optional<WrittenPdf> pdf;
  };
  std::mutex queueLock;
  std::condition_variable work, room;  // for the committers, for the printers
  std::deque<Written> queue;
  bool printing = true;

  const unsigned threads = std::max(1u, std::min<unsigned>(settings.jobs, static_cast<unsigned>(records.size())));
  const size_t spare = OpenFilesToSpare();
  const unsigned committerCount =
      static_cast<unsigned>(std::clamp<size_t>(spare, 1, CommittersPerPrinter * threads));
  const size_t batchFiles = std::clamp<size_t>(spare / committerCount, 1, BatchFiles);
  const size_t maxWaiting = WaitingBatches * batchFiles * threads;

  // Flushing a file to the disk and moving it into place waits for the disk far longer than
  // it works; done one file at a time it would more than double the time a file takes. So
  // the printers only write their files, and committers, two a printer, put them in place
  // batch by batch while the printers go on: the disk takes a batch's files at once, each
  // folder is flushed once a batch (see ReplacementFile::CommitAll), and while one
  // committer waits for its batch's flushes the other's files are on their way to the disk
  // (one committer a printer took 1.12 x the wall time). No file is reported written before
  // it is on the disk under its name.
  auto commit = [&] {
    for (;;) {
      std::vector<Written> batch;
      {
        std::unique_lock<std::mutex> lock(queueLock);
        work.wait(lock, [&] { return !queue.empty() || !printing; });
        // A short wait lets a batch gather, but never long: a stop signal waits for it.
        work.wait_for(lock, BatchGathering, [&] { return queue.size() >= batchFiles || !printing; });
        if (queue.empty()) return;
        while (!queue.empty() && batch.size() < batchFiles) {
          batch.push_back(std::move(queue.front()));
          queue.pop_front();
        }
        if (!queue.empty()) work.notify_one();  // the rest for another committer
      }
      room.notify_all();
      std::vector<WrittenPdf*> pdfs;
      for (Written& w : batch) pdfs.push_back(&*w.pdf);
      const std::vector<PdfResult> results = CommitPdfs(pdfs);
      for (size_t i = 0; i < batch.size(); ++i) report(batch[i].path, results[i]);
    }
  };

  // The library's calls share nothing, so each thread prints whole documents on its own.
  auto print = [&] {
    for (size_t i = next++; i < records.size(); i = next++) {
      Written w{std::make_unique<LibraryCall>(),
                Utf8Of(PathOf(settings.folder) / PathOf(names[i])), std::nullopt};
      const std::u16string packed = JoinRecords({*records[i].fields});
      const PdfResult result = WritePdf(w.path, settings.assets, packed, settings.maskSsn, w.pdf);
      if (!w.pdf) {
        report(w.path, result);
        continue;
      }
      std::unique_lock<std::mutex> lock(queueLock);
      room.wait(lock, [&] { return queue.size() < maxWaiting; });
      queue.push_back(std::move(w));
      // A committer waits for a first file, then for a batch: waking one for every file
      // would cost a switch of threads each.
      const bool wake = queue.size() == 1 || queue.size() % batchFiles == 0;
      lock.unlock();
      if (wake) work.notify_one();
    }
  };

  std::vector<std::thread> committers, pool;
  for (unsigned t = 0; t < committerCount; ++t) committers.emplace_back(commit);
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(print);
  print();
  for (std::thread& t : pool) t.join();
  {
    const std::lock_guard<std::mutex> lock(queueLock);
    printing = false;
  }
  work.notify_all();
  for (std::thread& t : committers) t.join();
  return firstFailure.load();
}

}  // namespace w2cli
