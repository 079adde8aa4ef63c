// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <optional>
#include <utility>

// Changes environment variables for one test and puts them back as they were on leaving: a
// variable that was unset is unset again, not set to an empty value.
class EnvironmentScope {
 public:
  EnvironmentScope() = default;
  ~EnvironmentScope() { Restore(); }
  EnvironmentScope(const EnvironmentScope&) = delete;
  EnvironmentScope& operator=(const EnvironmentScope&) = delete;

  // Sets `name` to `value`, or unsets it for a null value.
  void Set(const char* name, const char* value) {
    Save(name);
    if (value == nullptr) {
      qunsetenv(name);
    } else {
      qputenv(name, value);
    }
  }

  void Restore() {
    for (auto it = saved_.crbegin(); it != saved_.crend(); ++it) {
      if (it->second) {
        qputenv(it->first, *it->second);
      } else {
        qunsetenv(it->first);
      }
    }
    saved_.clear();
  }

 private:
  void Save(const char* name) {
    for (const auto& entry : saved_) {
      if (entry.first == name) return;
    }
    std::optional<QByteArray> value;
    if (qEnvironmentVariableIsSet(name)) value = qgetenv(name);
    saved_.emplace_back(name, std::move(value));
  }

  QList<std::pair<const char*, std::optional<QByteArray>>> saved_;
};
