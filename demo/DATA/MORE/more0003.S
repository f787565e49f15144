<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<!-- Les mesures de paramètres : les enregistrements graphiques mémorisés (quittés par F1 vers la fin de leur route, qui revient à ce menu) et les écrans de mesures mémorisés (quittés par F1 vers ce menu) -->
<arbdiag numfich=more0003>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=962307>
</phrase>
</par>
</debut>
<mlien poslig=2 poscol=1>
<mltitre>
<phrase code=962307>
</phrase>
</mltitre>
<mitem nomfich=more0037>
<par>
<phrase code=962309>
</phrase>
</par>
</mitem>
<mitemcell destl=3 destc=1>
<par>
<phrase code=962310>
</phrase>
</par>
</mitemcell>
</mlien>
<act poslig=3 poscol=1 destl=4 destc=1>
<par>
<phrase code=962308>
</phrase>
</par>
<visumemotep>
</visumemotep>
</act>
<result poslig=4 poscol=1>
<par>
<phrase code=962337>
</phrase>
</par>
</result>
</cel>
