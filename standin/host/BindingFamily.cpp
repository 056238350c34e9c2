/*
 * Answers the binding's own services from state kept in the family. Host::callService hands a
 * plug-in's record to one of the lambdas set up here; each returns null, and what there is to
 * answer goes into the record's own slots. A catch-all record with too few slots is left as it
 * came. The lambdas hold a pointer to the family, so it must live as long as the host may call
 * them.
 */
#include "standin/host/BindingFamily.h"

#include "framework/binding/PIBase.h"
#include "framework/binding/PIRecords.h"

namespace korvStandin
{
void BindingFamily::install(Host& host)
{
  host.serve(PI_SERVICE_OVERRIDE_THIS, RecordKind::CatchAll,
             [this](ServiceRequest& request) -> void* {
               auto& r = request.as<PI_DATA_CATCHALL>();
               if (r.ints.empty())
                 return nullptr;
               switch (r.ints[0])
               {
               case 0:  // current override
                 // An empty stack reads as null. After push A, push B and one pop, this gives A.
                 if (!r.pointers.empty())
                   r.pointers[0] = overrides_.empty() ? nullptr : overrides_.back();
                 break;
               case 1:  // push
                 if (r.ints.size() > 1 && !r.pointers.empty())
                 {
                   overrides_.push_back(r.pointers[0]);
                   r.ints[1] = 0;
                 }
                 break;
               case 2:  // pop
                 if (r.ints.size() > 1)
                 {
                   // A pop with nothing on the stack answers 1 and changes nothing; a real pop
                   // answers 0.
                   if (overrides_.empty())
                     r.ints[1] = 1;
                   else
                   {
                     overrides_.pop_back();
                     r.ints[1] = 0;
                   }
                 }
                 break;
               default: break;
               }
               return nullptr;
             },
             name());

  host.serve(PI_SERVICE_DESTROY_OBJECT, RecordKind::Bare,
             [this](ServiceRequest& request) -> void* {
               destroyRequests_.push_back(request.record);
               request.host.objects().destroy(request.record);
               return nullptr;
             },
             name());

  host.serve(PI_SERVICE_SERVER_GARBAGE, RecordKind::CatchAll,
             [this](ServiceRequest& request) -> void* {
               auto& r = request.as<PI_DATA_CATCHALL>();
               if (r.ints.size() < 2 || r.pointers.empty())
                 return nullptr;
               if (r.ints[0] == 0)
               {
                 if (acceptGarbage_)
                   garbage_.insert(r.pointers[0]);
                 r.ints[1] = acceptGarbage_ ? 1 : 0;
               }
               else if (r.ints[0] == 1)
               {
                 // The answer says whether the object was listed, but the listeners run either
                 // way, so they also hear of one whose registration was turned down.
                 r.ints[1] = garbage_.erase(r.pointers[0]) != 0 ? 1 : 0;
                 for (const auto& listener : withdrawListeners_)
                   listener(r.pointers[0]);
               }
               return nullptr;
             },
             name());
}
}
