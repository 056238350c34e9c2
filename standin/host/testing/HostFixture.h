#ifndef KORV_STANDIN_HOST_TESTING_HOSTFIXTURE_H
#define KORV_STANDIN_HOST_TESTING_HOSTFIXTURE_H

// Test support: a stand-in host with a virtual clock and its journal on, bound to
// the framework linked into the test itself, so wrappers can be called directly.

#include <memory>

#include <gtest/gtest.h>

#include "standin/host/Host.h"

namespace korvStandin
{
class HostFixture : public ::testing::Test
{
protected:
  void SetUp() override;
  void TearDown() override;

  // Unbinds the framework, so wrappers run with no host.
  void unbind();
  // Binds the framework to the host again.
  void bind();

  Host& host() { return *host_; }
  VirtualClock& clock() { return *clock_; }
  RequestJournal& journal() { return host_->journal(); }
  // The handle the framework presents for this test "plug-in".
  void* pluginHandle() { return &pluginToken_; }

private:
  std::unique_ptr<Host> host_;
  VirtualClock* clock_ = nullptr;
  int pluginToken_ = 0;
};

// Captures everything written to standard error while it lives.
class StderrCapture
{
public:
  StderrCapture();
  ~StderrCapture();
  std::string text();

private:
  bool done_ = false;
  std::string text_;
};
}

#endif
