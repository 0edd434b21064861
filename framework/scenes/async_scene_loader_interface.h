// IAsyncSceneLoader: one scene load, started when the loader object is made.
//   IsValid    the load was started without error;
//   Progress   0 to 1;
//   Loaded     the scene is ready to be activated;
//   Activated  activation has been requested;
//   Activate   requests activation, once, when loaded;
//   Error      what went wrong after the start (a scene builder that failed), empty while all is
//              well; the level load routine gives up on a loader that reports one.
#pragma once

#include <string>

namespace quorvel {

class IAsyncSceneLoader {
 public:
  virtual ~IAsyncSceneLoader() = default;
  virtual bool IsValid() const = 0;
  virtual float Progress() const = 0;
  virtual bool Loaded() const = 0;
  virtual bool Activated() const = 0;
  virtual void Activate() = 0;
  virtual std::string Error() const = 0;
};

}  // namespace quorvel
