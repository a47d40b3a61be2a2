// Books made by a factory and loaded from the real-writer corpus under tests/data.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "import/open_workbook.h"
#include "support/test_support.h"

namespace w2forms::import {

// A new, empty book from factory; the test fails if there is none.
inline BookHandle NewBook(Book* (*factory)()) {
  Book* book = factory();
  EXPECT_NE(book, nullptr);
  return BookHandle(book);
}

// The book loaded from tests/data/<relativePath>; the test fails with the book's reason
// if it does not load.
inline BookHandle LoadCorpusBook(Book* (*factory)(), const std::string& relativePath) {
  BookHandle book = NewBook(factory);
  const std::u16string path = w2test::U16(w2test::TestData(relativePath).string());
  EXPECT_TRUE(book->load(path.c_str()))
      << relativePath << ": " << (book->errorMessage() ? book->errorMessage() : "");
  return book;
}

}  // namespace w2forms::import
