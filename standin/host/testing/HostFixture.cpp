/*
 * Builds a fresh host for each test and points the framework's global function map at it. Setup
 * installs the service families before binding; teardown cleans up, unbinds and then destroys the
 * host, so the globals do not dangle.
 */
#include "standin/host/testing/HostFixture.h"

#include "framework/binding/PIBase.h"
#include "framework/binding/PIObject.h"
#include "standin/host/Families.h"

namespace korvStandin
{
void HostFixture::SetUp()
{
  auto clock = std::make_unique<VirtualClock>(0.0);
  // The raw pointer is taken before the move empties `clock`; the host owns the object from then
  // on.
  clock_ = clock.get();
  host_ = std::make_unique<Host>(std::move(clock));
  host_->journal().setEnabled(true);
  host_->setReportGaps(false);
  installServiceFamilies(*host_);
  bind();
}

void HostFixture::TearDown()
{
  // Proxies a test left behind are released while the host still answers.
  PI_CleanUpPlugin();
  unbind();
  host_.reset();
}

void HostFixture::bind()
{
  g_FunctionMap = host_.get();
  g_This = pluginHandle();
}

void HostFixture::unbind()
{
  g_FunctionMap = nullptr;
  g_This = nullptr;
}

StderrCapture::StderrCapture() { ::testing::internal::CaptureStderr(); }

StderrCapture::~StderrCapture()
{
  // Ends a capture nobody read, since GoogleTest permits one stderr capture at a time.
  if (!done_)
    ::testing::internal::GetCapturedStderr();
}

std::string StderrCapture::text()
{
  if (!done_)
  {
    text_ = ::testing::internal::GetCapturedStderr();
    done_ = true;
  }
  return text_;
}
}
