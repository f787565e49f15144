<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<!-- Famille climatisation du test global -->
<arbdiag numfich=menu0047>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=960340>
</phrase>
</par>
</debut>
<result poslig=2 poscol=1>
<par>
<phrase code=991014>
</phrase>
</par>
</result>
</cel>
