// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A command that runs out of memory ends like any other failed command: one message box, the
// written box unchanged, and the window usable afterwards; and a text too long for a box is
// refused before anything in proportion to its length is allocated. Memory runs out on request
// and its requests are watched here: this binary replaces the global allocation functions, so it
// has a file of its own.

#include <LengthLimit.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <cstdlib>
#include <new>

#include "TextEntry.h"
#include "WindowFixture.h"

using namespace Qt::StringLiterals;

namespace {

// While nonzero, every allocation through operator new of at least this many bytes fails.
std::atomic<std::size_t> refused_from{0};
// The largest request through operator new since it was last set to 0.
std::atomic<std::size_t> largest_request{0};

void* Allocate(std::size_t size) {
  std::size_t largest = largest_request.load(std::memory_order_relaxed);
  while (size > largest && !largest_request.compare_exchange_weak(largest, size)) {
  }
  const std::size_t limit = refused_from.load(std::memory_order_relaxed);
  if (limit != 0 && size >= limit) throw std::bad_alloc();
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

// Large allocations fail while an instance lives. Qt keeps its texts in memory of its own, so the
// first large request through operator new is the command's copy of a box's text.
class LargeAllocationsFail {
 public:
  explicit LargeAllocationsFail(std::size_t from) { refused_from = from; }
  ~LargeAllocationsFail() { refused_from = 0; }
  LargeAllocationsFail(const LargeAllocationsFail&) = delete;
  LargeAllocationsFail& operator=(const LargeAllocationsFail&) = delete;
};

// Far above what Qt asks for while it paints and shows the message box: Qt's code is not safe to
// leave by an exception. A box takes no text this long from the user; the command's copy of it
// is the first large request.
constexpr std::size_t kLarge = 256 << 10;
static_assert(kLarge > toolkit::kLongestText);

TEST_F(WindowTest, RunningOutOfMemoryShowsTheOneMessage) {
  // A valid number, long enough that copying it needs a large allocation.
  const QString long_amount = u"10000."_s + QString(2 * kLarge, u'0');
  const QString long_payment = u"888.49"_s + QString(2 * kLarge, u'0');
  struct Case {
    const char* name;
    toolkit::TEdit* long_box;
    const QString& long_text;
    QPushButton* button;
    toolkit::TEdit* written;
    const char* result;  // what the command writes when memory suffices
  };
  const Case cases[] = {
      {"Payment", form_->Edit1, long_amount, form_->Button1, form_->Edit4, "888.49"},
      {"Loan", form_->Edit4, long_payment, form_->Button3, form_->Edit1, "10,000.02"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PresetBoxes({u"10000"_s, u"12"_s, u"12"_s, u"888.49"_s});
    Preset(c.long_box, c.long_text);
    Preset(c.written, u"before"_s);
    {
      MessageBoxWatcher watcher;
      {
        LargeAllocationsFail out_of_memory(kLarge);
        Click(c.button);
      }
      ASSERT_EQ(watcher.Shown().size(), 1u);
      EXPECT_EQ(watcher.Shown().front().text, u"Please Fill the Boxes!");
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(c.written->text(), u"before");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == c.button; }, 5000));

    // With memory enough, the same texts give the command's result.
    Preset(c.long_box, c.long_text);
    MessageBoxWatcher none;
    Click(c.button);
    EXPECT_TRUE(none.Shown().empty());
    EXPECT_EQ(c.written->text(), QString::fromUtf8(c.result));
  }
}

// Otherwise the box would take the text in first, with an undo step of its own for every
// character, and only then find it too long.
TEST_F(WindowTest, RefusingALongTextAllocatesNothingInProportionToIt) {
  constexpr qsizetype kMegabytes = 3 << 20;
  const QString megabytes(kMegabytes, u'0');
  for (const Entry entry : kEntries) {
    SCOPED_TRACE(NameOf(entry));
    Preset(form_->Edit2, u"12"_s);
    largest_request = 0;
    Enter(entry, form_->Edit2, megabytes);
    EXPECT_LT(largest_request.load(), std::size_t{kMegabytes}) << "bytes in one request";
    EXPECT_EQ(form_->Edit2->text(), u"12");
  }
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept {
  return operator new(size, nothrow);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
