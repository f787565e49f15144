<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<!-- Impression de la trace de la session : le menu d'impression, puis l'envoi à l'imprimante -->
<arbdiag numfich=more0024>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=994400>
</phrase>
</par>
</debut>
<act poslig=2 poscol=1 destl=3 destc=1>
<imprim>
</imprim>
</act>
<result poslig=3 poscol=1>
<par>
<phrase code=994401>
</phrase>
</par>
</result>
</cel>
