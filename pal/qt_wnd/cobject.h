#pragma once
// The root object and its run-time class: every framework object can name its
// class, test it against another (IsKindOf) and, when the class allows it, be
// made from its class record (dynamic creation: templates make documents,
// frames and views that way).
#include <cstring>

namespace pal {

class CObject;

struct CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  CObject* (*m_pfnCreateObject)();    // null when the class cannot be created dynamically
  const CRuntimeClass* (*m_pfnGetBaseClass)();

  // A new object of the class, or null when it is not dynamically creatable.
  CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
  bool IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c; c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr) {
      if (c == base) return true;
    }
    return false;
  }
};

class CObject {
 public:
  virtual ~CObject() = default;
  static const CRuntimeClass classCObject;
  static const CRuntimeClass* GetThisClass() { return &classCObject; }
  virtual const CRuntimeClass* GetRuntimeClass() const { return &classCObject; }
  bool IsKindOf(const CRuntimeClass* c) const { return GetRuntimeClass()->IsDerivedFrom(c); }

 protected:
  CObject() = default;
};

}  // namespace pal

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name)                                                    \
 public:                                                                               \
  static const ::pal::CRuntimeClass class##class_name;                                 \
  static const ::pal::CRuntimeClass* GetThisClass() { return &class##class_name; }     \
  const ::pal::CRuntimeClass* GetRuntimeClass() const override { return &class##class_name; }

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static ::pal::CObject* CreateObject();

#define IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, pfnNew)                           \
  const ::pal::CRuntimeClass class_name::class##class_name = {                                 \
      #class_name, static_cast<int>(sizeof(class class_name)), pfnNew, &base_class_name::GetThisClass};

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                   \
  ::pal::CObject* class_name::CreateObject() { return new class_name; }    \
  IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, &class_name::CreateObject)

// The object as the class when it is one (its run-time class derives from it),
// else null.
#define DYNAMIC_DOWNCAST(class_name, object) \
  (::pal::dynamicDowncast<class_name>(RUNTIME_CLASS(class_name), object))
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))

namespace pal {
template <class T, class From>
T* dynamicDowncast(const CRuntimeClass* c, From* object) {
  if (object == nullptr || !object->IsKindOf(c)) return nullptr;
  return dynamic_cast<T*>(object);
}
}  // namespace pal
