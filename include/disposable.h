// Root of the interfaces whose slot 0 ends the object.
#pragma once

struct IDisposable {
    virtual void Release() = 0;  // 0
};
