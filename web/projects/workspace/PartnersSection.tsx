"use client";

// The project's client-side stakeholders: search, filters, and adding, changing and removing
// them through the partner calls; the record is reloaded after each change.
import { Pencil, Trash2 } from "lucide-react";
import { useId, useState, type FormEvent } from "react";
import {
  createPartner,
  deletePartner,
  updatePartner,
  type PartnerFields,
  type ProjectPartner,
} from "@/api/projects";
import { Button, focusRing } from "@/ui/Button";
import { TextField } from "@/ui/FormControls";
import {
  filterPartners,
  partnerFilters,
  partnerToSend,
  type PartnerFilter,
} from "./partnerFilters";
import type { SettingsProps } from "./settingsProps";
import { SettingsSection, useSectionSave } from "./SettingsSection";

const emptyForm: PartnerFields = { name: "", title: "", email: "", phone: "", note: "" };
const fields = ["name", "title", "email", "phone", "note"] as const;

/** The partners section. */
export function PartnersSection({ project, rights, texts }: SettingsProps) {
  const record = project.record!;
  const formId = useId();
  const [search, setSearch] = useState("");
  const [filter, setFilter] = useState<PartnerFilter>("all");
  const [form, setForm] = useState<PartnerFields>(emptyForm);
  const [editing, setEditing] = useState<string | null>(null);
  const save = useSectionSave();
  const labels: Record<(typeof fields)[number], string> = {
    name: texts.partnerName,
    title: texts.partnerTitle,
    email: texts.email,
    phone: texts.phone,
    note: texts.note,
  };

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!rights.editContent) return;
    const partner = partnerToSend(form);
    if (partner === null) {
      save.setOutcome({ tone: "error", text: texts.partnerNameRequired });
      return;
    }
    void save.run(
      async () => {
        if (editing === null) await createPartner(record.id, partner);
        else await updatePartner(record.id, editing, partner);
        setForm(emptyForm);
        setEditing(null);
        await project.reload();
      },
      texts.partnersUpdated,
      texts.partnersFailed,
    );
  };
  const remove = (partner: ProjectPartner) =>
    void save.run(
      async () => {
        await deletePartner(record.id, partner.id);
        await project.reload();
      },
      texts.partnerRemoved,
      texts.partnersFailed,
    );
  const edit = (partner: ProjectPartner) => {
    setEditing(partner.id);
    setForm({
      name: partner.name,
      title: partner.title ?? "",
      email: partner.email ?? "",
      phone: partner.phone ?? "",
      note: partner.note ?? "",
    });
  };
  const shown = filterPartners(record.partners, search, filter);

  return (
    <SettingsSection
      title={texts.partners}
      readOnlyHint={rights.editContent ? null : texts.readOnly}
      outcome={save.outcome}
    >
      <div className="flex flex-wrap gap-2">
        <input
          type="search"
          aria-label={texts.searchPartners}
          placeholder={texts.searchPartners}
          value={search}
          onChange={(event) => setSearch(event.target.value)}
          className={`min-w-48 flex-1 rounded-control border border-border bg-surface px-3 py-2 ${focusRing}`}
        />
        <select
          aria-label={texts.partnerFilters.all}
          value={filter}
          onChange={(event) => setFilter(event.target.value as PartnerFilter)}
          className="rounded-control border border-border bg-surface px-3 py-2"
        >
          {partnerFilters.map((value) => (
            <option key={value} value={value}>
              {texts.partnerFilters[value]}
            </option>
          ))}
        </select>
      </div>
      {shown.length === 0 ? (
        <p className="text-muted">{texts.noPartners}</p>
      ) : (
        <ul className="flex flex-col divide-y divide-border">
          {shown.map((partner) => (
            <li key={partner.id} className="flex items-start gap-3 py-2">
              <div className="flex min-w-0 flex-1 flex-col">
                <span className="font-medium">
                  {partner.name}
                  {partner.title ? <span className="text-muted"> · {partner.title}</span> : null}
                </span>
                <span className="text-caption text-muted">
                  {[partner.email, partner.phone].filter(Boolean).join(" · ")}
                </span>
                {partner.note && <span className="text-caption">{partner.note}</span>}
              </div>
              {rights.editContent && (
                <>
                  <Button
                    aria-label={texts.editPartner(partner.name)}
                    onClick={() => edit(partner)}
                  >
                    <Pencil aria-hidden="true" className="size-4" />
                  </Button>
                  <Button
                    aria-label={texts.removePartner(partner.name)}
                    disabled={save.busy}
                    onClick={() => remove(partner)}
                  >
                    <Trash2 aria-hidden="true" className="size-4" />
                  </Button>
                </>
              )}
            </li>
          ))}
        </ul>
      )}
      {rights.editContent && (
        <form onSubmit={submit} className="grid gap-3 sm:grid-cols-2">
          {fields.map((field) => (
            <TextField
              key={field}
              id={`${formId}-${field}`}
              label={labels[field]}
              type={field === "email" ? "email" : "text"}
              value={form[field] ?? ""}
              onChange={(event) => setForm((f) => ({ ...f, [field]: event.target.value }))}
            />
          ))}
          <div className="flex items-end justify-end gap-2 sm:col-span-2">
            {editing !== null && (
              <Button
                onClick={() => {
                  setEditing(null);
                  setForm(emptyForm);
                }}
              >
                {texts.cancel}
              </Button>
            )}
            <Button type="submit" variant="primary" disabled={save.busy}>
              {editing === null ? texts.addPartner : texts.save}
            </Button>
          </div>
        </form>
      )}
    </SettingsSection>
  );
}
