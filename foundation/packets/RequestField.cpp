/*
 * Turns a request's field list into a single-row packet through the packer it is given.
 */
#include "RequestField.h"

#include "BizPacket.h"

void PackRequestFields(TBizPacker& packer, const RequestFieldList& fields) {
    packer.BeginPack();
    for (const RequestField& field : fields) {
        if (field.kind == RequestField::Kind::Int) {
            packer.AddIntField(field.name);
        } else if (field.kind == RequestField::Kind::Float) {
            packer.AddFloatField(field.name, static_cast<std::uint8_t>(field.width));
        } else {
            packer.AddStrField(field.name, field.width);
        }
    }
    for (const RequestField& field : fields) {
        packer.SetValue(field.name, field.value);
    }
    // No AppendRow comes first: the format 1 packer appends the pending row here, and an earlier
    // call would add a blank second one.
    packer.EndPack();
}
