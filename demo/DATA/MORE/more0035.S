<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<!-- L'échange avec l'assistance : la trace de la session et le véhicule passent au programme d'échange -->
<arbdiag numfich=more0035>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=997201>
</phrase>
</par>
</debut>
<act poslig=2 poscol=1 destl=3 destc=1>
<demandeassistance type="DA">
</demandeassistance>
</act>
<result poslig=3 poscol=1>
<par>
<phrase code=997202>
</phrase>
</par>
</result>
</cel>
